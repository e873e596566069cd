// Frame animation: a list of image files shown one after another on a sprite.
//
// Animate shows frame i from i delays into each loop: the first frame on its
// first step, the last frame on its last step, and the last frame stays when
// it ends (unless the animation restores the original frame). A frame is set
// only when it changes. On a node that is not a Sprite it does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/action.h"

namespace lumen {

class Sprite;
class Texture2D;

// Named apart from the skeletal runtime's Animation (platform/skeleton/animation.h).
class FrameAnimation : public Ref {
public:
    FrameAnimation() = default;
    static FrameAnimation* create();
    static FrameAnimation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned int loops = 1);

    void addSpriteFrameWithFile(const std::string& fileName);
    void addSpriteFrameWithFileName(const std::string& fileName) { addSpriteFrameWithFile(fileName); }
    const std::vector<std::string>& getFrames() const { return _frames; }

    // Seconds each frame shows.
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // One loop: frames x delay.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }
    // Whether Animate puts the sprite's image back when it stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }

    FrameAnimation* clone() const;

private:
    std::vector<std::string> _frames;
    float _delayPerUnit = 0;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

class Animate : public ActionInterval {
public:
    Animate() = default;
    ~Animate() override;
    // Lasts the animation's duration times its loops.
    static Animate* create(FrameAnimation* animation);
    bool initWithAnimation(FrameAnimation* animation);
    FrameAnimation* getAnimation() const { return _animation; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _shownFrame; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    void forgetOriginal();

    FrameAnimation* _animation = nullptr;
    Sprite* _sprite = nullptr;
    int _shownFrame = -1;
    std::string _originalFile;
    Texture2D* _originalTexture = nullptr;
    Rect _originalRect;
};

} // namespace lumen
