#pragma once

#include "frontend/canvas.h"
#include "frontend/staff/staff_line.h"
#include "process/process.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

/// The lines of a staff roll, laid out one below the other.
class CStaffRoll {
public:
    /// From a data file. False when that is missing or holds no line.
    bool staff_roll_load(std::u16string_view name);

    /// How far it rises from below the screen until its last line is in the middle, in logical pixels.
    [[nodiscard]] double travel() const;
    void draw(double risen, bool dark) const;

private:
    struct row_t {
        frontend::staff_line_t line;
        double top = 0;
        math::vec2_t size{};
        texture_ptr picture{};
    };

    void add(frontend::staff_line_t line);

    std::vector<row_t> rows_;
    /// By height.
    std::map<std::int32_t, frontend::pen_t> pens_;
};

/// The process "Staffroll". It ends itself after a closing fade.
class CStaffProcess final : public CProcess {
public:
    CStaffProcess(CStaffRoll roll, bool dark, bool may_skip);

    /// False, and no process, when the roll does not load.
    static bool Begin(std::u16string_view name, bool dark);

    bool update(double seconds) override;
    void draw() override;

private:
    const CStaffRoll roll_;
    const bool dark_;
    const bool may_skip_;
    /// Of the roll, which hurrying makes pass faster.
    double time_ = 0;
    /// What is left of the closing fade, once that has begun.
    std::optional<double> closing_;
};
