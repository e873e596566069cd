// An action that plays a sound effect for exactly its duration.
#pragma once

#include <string>

#include "platform/action.h"

// Plays `file` when it starts (looping when loop is non-zero; pitch 1, pan 0,
// gain 1) and stops that effect by its id when it stops: at its end, or when
// the sequence holding it moves on. When the action is dropped without its
// stop (node cleanup, stopAllActions, a scene change) the effect is stopped
// as the action is freed, so no effect outlives its action. While it runs
// its node counts it among the running actions (busy).
class SoundAction : public lumen::ActionInterval {
public:
    static SoundAction* create(const std::string& file, float duration, int loop);
    ~SoundAction() override;

    void startWithTarget(lumen::Node* target) override;
    void stop() override;

    const std::string& getFileName() const { return _fileName; }
    // The playing effect's id (0 until the action has started).
    unsigned int getID() const { return _effectId; }
    // The loop flag as given.
    int getIDD() const { return _loop; }
    bool init(const std::string& file, float duration, int loop);
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

private:
    SoundAction() = default;
    void stopEffect();

    std::string _fileName;
    unsigned int _effectId = 0;
    int _loop = 0;
    bool _effectPlaying = false;
};
