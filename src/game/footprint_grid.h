#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity_pools.h"

// Which of an entity's shapes a contact test uses.
enum class Footprint { Circle, Box };

// A uniform grid over the x-z footprints of one pool's entities, so that a
// circle is tested only against the entities near it. It errs on the side of
// too many: every entry that the contact test could find touching the circle
// is a candidate, including at huge, tiny and non-finite sizes.
class FootprintGrid {
  public:
    // Indexes the pool as it is now; inactive entries are left out.
    void build(const EntityPool& pool, Footprint footprint);
    // Fills out, in increasing order, with every index from `from` whose entry
    // a circle at (x, z) of that radius may touch.
    void candidates(const EntityPool& pool, float x, float z, float radius, std::size_t from,
                    std::vector<std::size_t>& out);
    // The entry at index may have moved, changed shape or come back to life.
    void update(const EntityPool& pool, std::size_t index);
    // So many entries have moved since the build that a new one pays.
    bool isWorn() const;
    std::size_t indexedSize() const { return bounds_.size(); }

  private:
    struct Bounds {
        double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    };
    struct CellRange {
        std::int64_t minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        std::int64_t count() const { return (maxX - minX + 1) * (maxZ - minZ + 1); }
        bool contains(const CellRange& r) const {
            return minX <= r.minX && minZ <= r.minZ && r.maxX <= maxX && r.maxZ <= maxZ;
        }
    };
    // Unindexed: inactive at the build. Cells: in the grid. Loose: checked
    // at every query by its bounds. Anywhere: a candidate of every query.
    enum class Placement : std::uint8_t { Unindexed, Cells, Loose, Anywhere };

    bool footprintOf(const StaticEntity& e, Bounds& out) const;
    void chooseCellSize();
    CellRange cellsOf(const Bounds& b) const;
    std::int64_t cellOf(double coordinate, double origin) const;
    std::size_t bucketOf(std::int64_t cellX, std::int64_t cellZ) const;
    void makeLoose(std::size_t index, Placement placement);
    void offer(std::size_t index, std::size_t from, const Bounds* query,
               std::vector<std::size_t>& out);

    Footprint footprint_ = Footprint::Circle;
    std::vector<Bounds> bounds_;
    std::vector<CellRange> cells_;
    std::vector<Placement> placement_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t query_ = 0;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> bucketEntries_;
    std::size_t bucketMask_ = 0;
    std::vector<std::size_t> loose_;
    std::size_t movedSinceBuild_ = 0;
    // Scratch of the builds, kept so that a steady frame allocates nothing.
    std::vector<std::size_t> finite_;
    std::vector<double> extents_, xs_, zs_;
    std::vector<std::uint32_t> next_;
    double cellSize_ = 1.0;
    double originX_ = 0.0;
    double originZ_ = 0.0;
};
