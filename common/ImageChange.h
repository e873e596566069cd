// An action that makes its sprite show another image once its duration has passed.
#pragma once

#include <string>

#include "platform/action.h"

// When it starts it runs on its target, as an action of its own, a delay of
// the same duration followed by a one-frame animation (0.1 s a frame) of the
// image, so the sprite shows the image from the moment the duration has
// passed and keeps it. Stopping this action does not cancel the swap;
// stopping all of the target's actions does.
class ImageChange : public lumen::ActionInterval {
public:
    static ImageChange* create(const std::string& file, float duration);
    ~ImageChange() override = default;
    void startWithTarget(lumen::Node* target) override;
    const std::string& getFileName() const { return _fileName; }
    bool init(const std::string& file, float duration);
    bool init(const std::string& file);
    ImageChange* clone() const override { return create(_fileName, _duration); }
    ImageChange* reverse() const override { return clone(); }

private:
    ImageChange() = default;
    std::string _fileName;
};
