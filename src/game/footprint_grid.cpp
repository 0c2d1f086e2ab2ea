#include "game/footprint_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entities/static_entity.h"

namespace {

// Past these an entry is checked at every query, and a query checks every entry.
constexpr std::int64_t maxCellsPerEntry = 16;
constexpr std::int64_t maxCellsPerQuery = 64;
// Cell coordinates are clamped, which keeps far entries in the edge cells.
constexpr double cellLimit = 1 << 30;

// The contact tests round in single precision: a circle reaches a little past
// its radius, and squares of tiny distances flush to zero.
double widened(float radius, double at) {
    return std::fabs(double(radius)) * (1.0 + 1e-5) + std::fabs(at) * 0x1p-40 + 1e-20;
}

bool isFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

double quantile(std::vector<double>& values, double q) {
    const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

}  // namespace

bool FootprintGrid::footprintOf(const StaticEntity& e, Bounds& out) const {
    if (e.isInactive()) {
        return false;
    }
    const Vector3& at = e.getPosition();
    const EntityBounds shape = e.getBounds();
    if (footprint_ == Footprint::Circle) {
        const double r = widened(shape.radius, std::max(std::fabs(at.x), std::fabs(at.z)));
        out = {at.x - r, at.z - r, at.x + r, at.z + r};
        return true;
    }
    // The box's corners exactly as the contact test adds them up.
    const float x1 = shape.boxMin.x + at.x;
    const float x2 = shape.boxMax.x + at.x;
    const float z1 = shape.boxMin.z + at.z;
    const float z2 = shape.boxMax.z + at.z;
    if (std::isnan(x1) || std::isnan(x2) || std::isnan(z1) || std::isnan(z2)) {
        // The test reads a side that is not a number as no bound at all.
        const double unbounded = std::numeric_limits<double>::quiet_NaN();
        out = {unbounded, unbounded, unbounded, unbounded};
    } else {
        out = {std::min(x1, x2), std::min(z1, z2), std::max(x1, x2), std::max(z1, z2)};
    }
    return true;
}

// Cells about as wide as a typical footprint, and no smaller than the typical
// spacing of the entries, so that most queries look at a few cells holding
// a few entries each.
void FootprintGrid::chooseCellSize() {
    cellSize_ = 1.0;
    originX_ = originZ_ = 0.0;
    if (finite_.empty()) {
        return;
    }
    extents_.clear();
    xs_.clear();
    zs_.clear();
    for (std::size_t j : finite_) {
        const Bounds& b = bounds_[j];
        extents_.push_back(std::max(b.maxX - b.minX, b.maxZ - b.minZ));
        xs_.push_back((b.minX + b.maxX) / 2);
        zs_.push_back((b.minZ + b.maxZ) / 2);
    }
    const double extent = quantile(extents_, 0.5);
    originX_ = quantile(xs_, 0.1);
    originZ_ = quantile(zs_, 0.1);
    const double area = (quantile(xs_, 0.9) - originX_) * (quantile(zs_, 0.9) - originZ_);
    const double spacing = std::sqrt(area / (0.64 * double(finite_.size())));
    const double size = std::max(extent, spacing);
    if (std::isfinite(size) && size > 0.0) {
        cellSize_ = size;
    }
}

std::int64_t FootprintGrid::cellOf(double coordinate, double origin) const {
    const double cell = std::floor((coordinate - origin) / cellSize_);
    return std::int64_t(std::clamp(cell, -cellLimit, cellLimit));
}

FootprintGrid::CellRange FootprintGrid::cellsOf(const Bounds& b) const {
    return {cellOf(b.minX, originX_), cellOf(b.minZ, originZ_), cellOf(b.maxX, originX_),
            cellOf(b.maxZ, originZ_)};
}

std::size_t FootprintGrid::bucketOf(std::int64_t cellX, std::int64_t cellZ) const {
    const std::uint64_t h =
        std::uint64_t(cellX) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(cellZ) * 0xC2B2AE3D27D4EB4Full;
    return std::size_t(h >> 32) & bucketMask_;
}

void FootprintGrid::build(const EntityPool& pool, Footprint footprint) {
    footprint_ = footprint;
    const std::size_t n = pool.size();
    bounds_.assign(n, {});
    cells_.assign(n, {});
    placement_.assign(n, Placement::Unindexed);
    seen_.assign(n, 0);
    query_ = 0;
    loose_.clear();
    movedSinceBuild_ = 0;

    finite_.clear();
    for (std::size_t j = 0; j < n; ++j) {
        Bounds& b = bounds_[j];
        if (!footprintOf(*pool[j], b)) {
            continue;
        }
        if (isFinite(b.minX, b.minZ, b.maxX, b.maxZ)) {
            finite_.push_back(j);
        } else {
            placement_[j] = Placement::Anywhere;
            loose_.push_back(j);
        }
    }
    chooseCellSize();

    std::size_t entries = 0;
    for (std::size_t j : finite_) {
        cells_[j] = cellsOf(bounds_[j]);
        if (cells_[j].count() > maxCellsPerEntry) {
            placement_[j] = Placement::Loose;
            loose_.push_back(j);
        } else {
            placement_[j] = Placement::Cells;
            entries += std::size_t(cells_[j].count());
        }
    }
    std::size_t buckets = 16;
    while (buckets < 2 * entries) {
        buckets *= 2;
    }
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    bucketEntries_.assign(entries, 0);
    auto eachCell = [this](auto&& visit) {
        for (std::size_t j : finite_) {
            if (placement_[j] != Placement::Cells) {
                continue;
            }
            const CellRange& r = cells_[j];
            for (std::int64_t cx = r.minX; cx <= r.maxX; ++cx) {
                for (std::int64_t cz = r.minZ; cz <= r.maxZ; ++cz) {
                    visit(j, bucketOf(cx, cz));
                }
            }
        }
    };
    eachCell([this](std::size_t, std::size_t bucket) { ++bucketStart_[bucket + 1]; });
    for (std::size_t b = 0; b < buckets; ++b) {
        bucketStart_[b + 1] += bucketStart_[b];
    }
    next_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    eachCell([this](std::size_t j, std::size_t bucket) {
        bucketEntries_[next_[bucket]++] = std::uint32_t(j);
    });
}

void FootprintGrid::offer(std::size_t index, std::size_t from, const Bounds* query,
                          std::vector<std::size_t>& out) {
    if (index < from || seen_[index] == query_) {
        return;
    }
    seen_[index] = query_;
    const Bounds& b = bounds_[index];
    if (placement_[index] != Placement::Anywhere &&
        (query->maxX < b.minX || b.maxX < query->minX || query->maxZ < b.minZ ||
         b.maxZ < query->minZ)) {
        return;
    }
    out.push_back(index);
}

void FootprintGrid::candidates(const EntityPool& pool, float x, float z, float radius,
                               std::size_t from, std::vector<std::size_t>& out) {
    out.clear();
    const std::size_t size = pool.size();
    const std::size_t indexed = std::min(size, bounds_.size());
    if (!(std::isfinite(x) && std::isfinite(z) && std::isfinite(radius * radius))) {
        // Nothing bounds what such a circle touches: once the square of its
        // radius overflows, a box at any distance is within it.
        for (std::size_t j = from; j < size; ++j) {
            out.push_back(j);
        }
        return;
    }
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const double r = widened(radius, std::max(std::fabs(x), std::fabs(z)));
    const Bounds query{x - r, z - r, x + r, z + r};
    const CellRange cells = cellsOf(query);
    if (cells.count() > maxCellsPerQuery) {
        for (std::size_t j = from; j < indexed; ++j) {
            if (placement_[j] != Placement::Unindexed) {
                offer(j, from, &query, out);
            }
        }
    } else {
        for (std::int64_t cx = cells.minX; cx <= cells.maxX; ++cx) {
            for (std::int64_t cz = cells.minZ; cz <= cells.maxZ; ++cz) {
                const std::size_t bucket = bucketOf(cx, cz);
                for (std::uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                    offer(bucketEntries_[k], from, &query, out);
                }
            }
        }
        for (std::size_t j : loose_) {
            offer(j, from, &query, out);
        }
        std::sort(out.begin(), out.end());
    }
    // Entries added since the build are tested whatever their place.
    for (std::size_t j = std::max(from, indexed); j < size; ++j) {
        out.push_back(j);
    }
}

void FootprintGrid::makeLoose(std::size_t index, Placement placement) {
    const Placement was = placement_[index];
    if (was == Placement::Cells || was == Placement::Unindexed) {
        loose_.push_back(index);
        ++movedSinceBuild_;
    }
    placement_[index] = placement;
}

void FootprintGrid::update(const EntityPool& pool, std::size_t index) {
    Bounds b;
    // An inactive entry fails every contact test, wherever it lies.
    if (index >= bounds_.size() || !footprintOf(*pool[index], b)) {
        return;
    }
    // Most touching pairs move neither member: ships piled on one spot.
    const Bounds& was = bounds_[index];
    if (placement_[index] != Placement::Unindexed && b.minX == was.minX && b.minZ == was.minZ &&
        b.maxX == was.maxX && b.maxZ == was.maxZ) {
        return;
    }
    bounds_[index] = b;
    if (!isFinite(b.minX, b.minZ, b.maxX, b.maxZ)) {
        makeLoose(index, Placement::Anywhere);
    } else if (placement_[index] != Placement::Cells || !cells_[index].contains(cellsOf(b))) {
        makeLoose(index, Placement::Loose);
    }
}

bool FootprintGrid::isWorn() const {
    return movedSinceBuild_ > 32 + bounds_.size() / 4;
}
