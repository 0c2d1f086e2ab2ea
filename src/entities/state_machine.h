#pragma once

// The AI's current behaviour: one member operation of the owner, taking dt.
// Each state carries the name reports and the dump show.
template <class Owner>
class StateMachine {
  public:
    struct State {
        void (Owner::*handler)(float);
        const char* name;
    };

    explicit StateMachine(Owner& owner) : owner_(&owner) {}

    void enter(const State& state) {
        previous_ = current_;
        current_ = &state;
    }
    void run(float dt) {
        if (current_ != nullptr) {
            (owner_->*(current_->handler))(dt);
        }
    }
    const char* currentName() const { return current_ != nullptr ? current_->name : ""; }

  private:
    Owner* owner_;
    const State* current_ = nullptr;
    // Recorded on every transition; nothing returns to it.
    const State* previous_ = nullptr;
};
