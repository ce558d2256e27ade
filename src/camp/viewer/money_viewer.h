#pragma once

#include "camp/viewer/captions.h"
#include "camp/viewer/status_base.h"
#include "core/node/advancer.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace velmora::camp {

/// What a money viewer counts: 0 the money, 1 the held coins of one kind, 2 the script's word count.
namespace amount_kind {
inline constexpr std::int32_t money = 0;
inline constexpr std::int32_t coins = 1;
inline constexpr std::int32_t words = 2;
} // namespace amount_kind

[[nodiscard]] std::int32_t read_amount(std::int32_t kind);
/// Coins are only ever taken away here, never added.
void write_amount(std::int32_t kind, std::int32_t value);

/// The party's funds in the caption band.
class money_viewer_t : public base_status_viewer_t {
public:
    [[nodiscard]] std::int32_t kind() const { return kind_; }
    [[nodiscard]] std::int32_t amount() const { return read_amount(kind_); }

    /// Writes the amount; the display changes at the next refresh or preview.
    virtual void set_amount(std::int32_t value) = 0;
    /// Shows what a change would leave, while the token is held.
    [[nodiscard]] virtual std::shared_ptr<void> preview(std::int32_t delta) = 0;
    virtual void refresh() = 0;

protected:
    money_viewer_t(system_t& scene, std::int32_t kind);

private:
    std::int32_t kind_;
};

/// One caption with the amount at the time it was made, for as long as the viewer lives.
class static_money_viewer_t : public money_viewer_t {
public:
    explicit static_money_viewer_t(system_t& scene);

    void set_amount(std::int32_t /*value*/) override {}
    [[nodiscard]] std::shared_ptr<void> preview(std::int32_t /*delta*/) override { return std::make_shared<int>(0); }
    void refresh() override {}

protected:
    struct youkon_t {};
    static_money_viewer_t(system_t& scene, youkon_t);

private:
    void post(const std::u16string& text);
};

/// The money and the second counter.
class static_youkon_viewer_t final : public static_money_viewer_t {
public:
    explicit static_youkon_viewer_t(system_t& scene);
};

/// A pending change, shown while it is held.
struct money_t {
    std::int32_t id = 0;
    std::int32_t delta = 0;
};

/// Three rows: the amount, a pending change and what would remain.
class dynamic_money_viewer_t : public money_viewer_t, public advancer::node_t {
public:
    dynamic_money_viewer_t(system_t& scene, std::int32_t kind, bool refresh_now = true);

    void set_amount(std::int32_t value) override { write_amount(kind(), value); }
    [[nodiscard]] std::shared_ptr<void> preview(std::int32_t delta) override;
    [[nodiscard]] std::shared_ptr<money_t> preview_money(std::int32_t delta);
    void refresh() override;
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const caption_list_t& captions() const { return list_; }

protected:
    virtual void fill();
    void fill_money();
    caption_list_t list_;

private:
    std::vector<std::shared_ptr<int>> caption_tokens_;
    std::int32_t shown_id_ = 0;
    std::deque<std::weak_ptr<money_t>> previews_;
};

/// A race whose counter the youkon viewer shows; -2 is the second counter.
using race_token_t = std::shared_ptr<std::int32_t>;

struct modify_t {
    std::int32_t delta = 0;
    race_token_t race;
};

/// The money rows and, beside them, a race's counter with its pending change.
class dynamic_youkon_viewer_t final : public dynamic_money_viewer_t {
public:
    static constexpr std::int32_t second_counter = -2;

    dynamic_youkon_viewer_t(system_t& scene, std::int32_t kind);

    race_token_t push_race(race_token_t race, bool refresh_now);
    std::shared_ptr<modify_t> push_modify(std::shared_ptr<modify_t> modify);
    [[nodiscard]] std::shared_ptr<modify_t> preview_counter(std::int32_t delta);
    void advance(const inputter::state_t& state) override;

private:
    void fill() override;

    std::deque<std::weak_ptr<modify_t>> modifications_;
    std::deque<std::weak_ptr<std::int32_t>> races_;
    bool modification_shown_ = false;
    std::weak_ptr<modify_t> shown_modification_;
    bool race_shown_ = false;
    std::weak_ptr<std::int32_t> shown_race_;
};

} // namespace velmora::camp
