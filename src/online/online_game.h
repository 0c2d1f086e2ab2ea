#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/key_presses.h"
#include "game/key_bindings.h"
#include "online/game_record.h"
#include "online/online_session.h"

class Device;
class Font;
class GameWorld;
class Menu;

// The application's side of an online game: the session through the front
// end to the start screen's readiness, then the world's passes in lockstep on
// the fixed step, what the screen shows meanwhile, and what each machine
// leaves beside its log when the game ends.
class OnlineGame {
  public:
    OnlineGame(std::unique_ptr<OnlineSession> session, std::string leaveIn);
    ~OnlineGame();
    OnlineGame(const OnlineGame&) = delete;
    OnlineGame& operator=(const OnlineGame&) = delete;

    OnlineSession& session() { return *session_; }
    // A pass of the front end: the network's work and, on the start screen,
    // both captains' readiness.
    void frontEndPass(Menu& menu);
    // A pass of the game: the local captain's command in, with the pause key
    // pressed when asked, and a pass of the world once both commands of it
    // are here; a pause reaches both worlds so, in the same pass. Ends the
    // session on a mismatch of the worlds.
    void gamePass(GameWorld& world, bool pause);
    std::uint32_t passesPlayed() const { return played_; }
    // The keys the local captain sails with.
    void setKeyBindings(const KeyBindings& keys) { keys_ = keys; }
    // Text over the picture: the host's address, the delay, the wait.
    void draw(Device* device, std::uint16_t width, std::uint16_t height);
    // Whether a pass was played since the last frame drawn, or the wait's
    // picture is due.
    bool hasNewFrame() const;
    void frameDrawn() { drawnPasses_ = played_; }
    // Writes the record and the game's last dump beside the log, once, and
    // tells how the game kept its pace.
    void leaveRecord(GameWorld* world, bool quitByWorld);

  private:
    std::string statusText() const;
    // One line on standard output and in the log.
    static void tell(const std::string& line);

    std::unique_ptr<OnlineSession> session_;
    std::string leaveIn_;
    std::unique_ptr<GameRecord> record_;
    KeyPresses presses_;
    KeyBindings keys_ = KeyBindings::standard();
    std::uint32_t played_ = 0;
    std::uint32_t drawnPasses_ = 0;
    bool left_ = false;
    bool delayTold_ = false;
    // The pace: when the first and the last pass were played, and how long
    // the game waited for the other machine in between.
    std::uint32_t firstPlayedMs_ = 0;
    std::uint32_t lastPlayedMs_ = 0;
    std::uint32_t stallBeganMs_ = 0;
    bool stalling_ = false;
    std::uint64_t stalledMs_ = 0;
    std::unique_ptr<Font> font_;
    Device* fontDevice_ = nullptr;
};

// The online game a command line asks for, showing this program's build and
// game data at join, which leaves what it leaves beside the log; null, with
// the reason, when the network cannot be had.
std::unique_ptr<OnlineGame> startOnlineGame(OnlineOptions options, const std::string& logPath,
                                            std::string& error);

// This machine's captain's command from its keyboard and pads: either
// player's keys and the first pad connected sail the one ship it plays.
PlayerCommand localCaptainCommand(const KeyBindings& keys, KeyPresses& presses);

// The dump a game played on the fixed step leaves: its own clock and passes,
// no menu, and ended only when the world asked to quit; a replay of its
// record ends with the same bytes.
std::string gameDump(GameWorld& world, std::uint32_t passes, bool quitByWorld,
                     bool withConsole = true);
