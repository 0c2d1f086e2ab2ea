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
    bool isSet() const { return current_ != nullptr; }
    void run(float dt) {
        if (current_ != nullptr) {
            (owner_->*(current_->handler))(dt);
        }
    }
    const char* currentName() const { return current_ != nullptr ? current_->name : ""; }
    const State* current() const { return current_; }
    const State* previous() const { return previous_; }

  private:
    Owner* owner_;
    const State* current_ = nullptr;
    const State* previous_ = nullptr;
};
