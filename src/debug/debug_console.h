#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Device;
class Font;
class GameWorld;
class VertexBuffer;

// The in-game command line: toggled by the backquote key, it takes the
// keyboard while visible and keeps the last eleven lines of output.
class DebugConsole {
  public:
    DebugConsole(GameWorld* owner, std::uint16_t width, std::uint16_t height, Device* device);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    bool isVisible() const { return visible_; }
    void toggle() { visible_ = !visible_; }
    // Reads the keyboard, then edits as update(dt, keys) does.
    void update(float dt);
    // One frame of editing from a snapshot of the 256 key states (a key with
    // any of its upper four bits set is held).
    void update(float dt, const std::uint8_t keys[256]);
    void draw(Device* device);
    void execute(const std::string& line);
    void addLine(const std::string& text);
    void release();

    const std::string& inputLine() const { return inputLine_; }
    const std::deque<std::string>& history() const { return history_; }

  private:
    void editInput(const std::uint8_t keys[256]);

    GameWorld* owner_;
    bool visible_ = false;
    std::unique_ptr<Font> font_;
    std::uint16_t left_ = 0;
    std::uint16_t top_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    std::string inputLine_;
    std::deque<std::string> history_;
    std::uint8_t previousKeys_[256] = {};
    float repeatTimer_ = 0.0f;
    float lastFrameTime_ = 0.0f;
};
