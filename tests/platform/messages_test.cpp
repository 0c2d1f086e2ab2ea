#include "platform/win32/messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Message> handled;

// What the game's window procedure does with the messages that matter here.
std::int64_t gameLikeProcedure(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                               std::int64_t lParam) {
    handled.push_back(Message{window, message, wParam, lParam});
    if (message == msg::Close) {
        destroyWindow(window);
        postQuitMessage(0);
        return 0;
    }
    return defaultWindowProcedure(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        handled.clear();
        ASSERT_TRUE(registerWindowClass("MessageQueueTest", gameLikeProcedure, ""));
        WindowDesc desc;
        desc.className = "MessageQueueTest";
        window = createWindow(desc, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(makeContextCurrent(window));
        windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        drain();
        handled.clear();
    }
    void TearDown() override {
        destroyWindow(window);
        drain();
        unregisterWindowClass("MessageQueueTest");
    }

    void pushWindowEvent(Uint8 event, Sint32 data1 = 0, Sint32 data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    // Runs the loop's message step until the queue is empty, as the game does,
    // and returns the messages taken; a queue that never empties stops at a
    // thousand.
    std::vector<Message> drain() {
        std::vector<Message> taken;
        Message message;
        while (taken.size() < 1000 && peekMessage(message)) {
            taken.push_back(message);
            translateMessage(message);
            dispatchMessage(message);
        }
        return taken;
    }

    WindowHandle window = nullptr;
    Uint32 windowId = 0;
};

TEST_F(MessageQueueTest, AnEmptyQueueReturnsAtOnce) {
    Message message;
    EXPECT_FALSE(peekMessage(message));
}

TEST_F(MessageQueueTest, ClosingGivesOneQuitMessageWithCodeZero) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);  // a second click lands on a dead window
    const std::vector<Message> taken = drain();

    int quits = 0;
    for (const Message& message : taken) {
        if (message.message == msg::Quit) {
            ++quits;
            EXPECT_EQ(message.wParam, 0u);
            EXPECT_EQ(message.window, nullptr);
        }
    }
    EXPECT_EQ(quits, 1);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, msg::Quit);
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0].message, msg::Close);
    EXPECT_EQ(handled[1].message, msg::Destroy);
}

TEST_F(MessageQueueTest, AnInterruptAsksTheWindowToCloseAndQuitsOnce) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const std::vector<Message> taken = drain();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, msg::Close);
    EXPECT_EQ(taken[1].message, msg::Quit);

    // With no window left the request becomes the quit message itself.
    SDL_PushEvent(&e);
    const std::vector<Message> again = drain();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].message, msg::Quit);
    EXPECT_EQ(again[0].wParam, 0u);
}

TEST_F(MessageQueueTest, OneMessageIsTakenPerStep) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Message message;
    ASSERT_TRUE(peekMessage(message));
    EXPECT_EQ(message.message, msg::Activate);
    EXPECT_EQ(message.wParam, 0u);
    ASSERT_TRUE(peekMessage(message));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_FALSE(peekMessage(message));
}

TEST_F(MessageQueueTest, WindowEventsReachTheProcedureAsItsMessages) {
    const struct {
        Uint8 event;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> expected;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, {{msg::Activate, 1}}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {{msg::Activate, 0}}},
        {SDL_WINDOWEVENT_MINIMIZED, {{msg::Size, sizeType::Minimized}}},
        {SDL_WINDOWEVENT_RESTORED, {{msg::Size, sizeType::Restored}}},
        {SDL_WINDOWEVENT_MAXIMIZED, {{msg::Size, sizeType::Maximized}}},
        {SDL_WINDOWEVENT_EXPOSED, {{msg::Paint, 0}}},
        {SDL_WINDOWEVENT_MOVED, {{msg::EnterSizeMove, 0}, {msg::ExitSizeMove, 0}}},
        {SDL_WINDOWEVENT_SIZE_CHANGED,
         {{msg::EnterSizeMove, 0}, {msg::Size, sizeType::Restored}, {msg::ExitSizeMove, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        handled.clear();
        pushWindowEvent(c.event, 640, 480);
        drain();
        ASSERT_EQ(handled.size(), c.expected.size());
        for (std::size_t i = 0; i < handled.size(); ++i) {
            EXPECT_EQ(handled[i].window, window);
            EXPECT_EQ(handled[i].message, c.expected[i].first);
            EXPECT_EQ(handled[i].wParam, c.expected[i].second);
        }
    }
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsWhatIsStillQueuedForItAlone) {
    WindowDesc desc;
    desc.className = "MessageQueueTest";
    const WindowHandle other = createWindow(desc, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(makeContextCurrent(other));
    const Uint32 otherId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    drain();
    handled.clear();

    // A move queues two messages for each window; the step takes the first.
    pushWindowEvent(SDL_WINDOWEVENT_MOVED);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = otherId;
    e.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_PushEvent(&e);
    Message first;
    ASSERT_TRUE(peekMessage(first));
    ASSERT_EQ(first.window, window);

    destroyWindow(window);
    const std::vector<Message> rest = drain();
    ASSERT_EQ(rest.size(), 2u);
    for (const Message& message : rest) {
        EXPECT_EQ(message.window, other) << message.message;
    }
    EXPECT_EQ(rest[0].message, msg::EnterSizeMove);
    EXPECT_EQ(rest[1].message, msg::ExitSizeMove);
    destroyWindow(other);
    drain();
}

TEST_F(MessageQueueTest, ADisplayChangeReachesTheWindow) {
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    SDL_PushEvent(&e);
    drain();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].message, msg::DisplayChange);
    EXPECT_EQ(handled[0].window, window);
}

TEST_F(MessageQueueTest, PaintsWaitingForTheSameWindowAreMerged) {
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    drain();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].message, msg::Paint);
}

}  // namespace
