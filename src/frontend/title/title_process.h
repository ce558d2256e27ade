#pragma once

#include "process/process.h"

#include <memory>

/// The process "Title". It shows the items of frontend::title_state(), and calls the label of the one that is chosen.
/// While that label runs over it, it is only a background.
class CTitleProcess final : public CProcess {
public:
    CTitleProcess();
    ~CTitleProcess() override;

    /// Null while there is none.
    [[nodiscard]] static std::shared_ptr<CTitleProcess> Find();
    /// Does nothing while there is one.
    static void Exec();
    /// For a label that has had the input: the title takes it back, but not what is still held.
    static void ActiveMouse();

    bool update(double seconds) override;
    void draw() override;

private:
    class input_t;

    void on_release() override;

    /// Only while the title is the top process, as a widget keeps input from story scenes.
    std::shared_ptr<input_t> input_;
};
