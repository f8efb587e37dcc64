#pragma once

namespace engine {
class GameObject;
}

namespace PlayScene {

// Makes the bot of a computer-controlled piece; the scene hands one to every group, so that the match
// never names a bot class.
class IBotFactory {
public:
    virtual ~IBotFactory() = default;
    // evalCooldown > -1 asks for a medium bot with that cooldown; -1 for the chosen difficulty's bot.
    virtual void AddBot(engine::GameObject& piece, float evalCooldown) const = 0;
    // Makes the piece's bot, if it has none yet, a medium one, and has it decide every evalCooldown seconds.
    virtual void SetBotCooldown(engine::GameObject& piece, float evalCooldown) const = 0;
};

}  // namespace PlayScene
