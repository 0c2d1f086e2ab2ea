#pragma once

// The steps of one pass of the main loop.
enum class PassStep { Messages, Draw, Update, Sound };

// Watches and steers the application's own passes from outside, as the
// headless runner does: it times the steps, skips drawing and writes its
// outputs, while the order of the steps stays the application's.
class PassObserver {
  public:
    virtual ~PassObserver() = default;
    // Asked once the pass's message is handled; false leaves the frame undrawn.
    virtual bool wantsDraw() { return true; }
    virtual void stepStarting(PassStep) {}
    virtual void stepDone(PassStep) {}
    // The frame is drawn and about to be presented: what it shows can be read
    // back on every driver.
    virtual void framePresenting() {}
    // At shutdown, before each part is let go: "sound banks", "menu",
    // "game world", "render system".
    virtual void releasing(const char*) {}
};
