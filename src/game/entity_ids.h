#pragma once

#include <map>

class StaticEntity;

// The ids the game world hands out: never 0, never one still registered.
// After the largest id the count goes on from 1, so a game that reloads a
// full stage every pass for days keeps handing out ids where a counter that
// only grows would overflow.
class EntityIds {
  public:
    explicit EntityIds(int first = 1) : next_(first) {}
    int next(const std::map<int, StaticEntity*>& registered);

  private:
    int next_;
};
