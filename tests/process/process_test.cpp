/*
 * Starts named processes on the shared stack and checks their order, how they are looked up and
 * when they end. New processes go on top, and the handles returned by StartProcess may outlive a
 * process's place on the stack. The fixture releases whatever a test leaves behind.
 */
#include "process/process.h"

#include <gtest/gtest.h>

namespace {

struct named_t : CProcess {
    explicit named_t(std::string name) : CProcess(std::move(name)) {}
};

class ProcessStack : public testing::Test {
protected:
    void TearDown() override { ReleaseAllProcesses(); }

    // Joins the names from the bottom of the stack to the top, without separators, so one letter a
    // process reads best.
    static std::string names() {
        std::string joined;
        for (const auto& process : AllProcesses()) {
            joined += process->name();
        }
        return joined;
    }
};

TEST_F(ProcessStack, KeepsOrderWhenProcessesAreRaisedAndReleased) {
    const auto a = StartProcess<named_t>("A");
    const auto b = StartProcess<named_t>("B");
    StartProcess<named_t>("C");

    EXPECT_EQ(RaiseProcess(a.get()), a.get());
    EXPECT_EQ(names(), "BCA");
    EXPECT_EQ(ProcessBelow(*a)->name(), "C");
    EXPECT_EQ(ProcessBelow(*b), nullptr);

    // The handle keeps the object alive but not its place: raising it now answers null and leaves
    // the order alone.
    b->Release();
    EXPECT_EQ(RaiseProcess(b.get()), nullptr);
    EXPECT_EQ(names(), "CA");
}

TEST_F(ProcessStack, FindsTheUppermostExactName) {
    StartProcess<named_t>("Script");
    const auto upper = StartProcess<named_t>("Script");
    StartProcess<named_t>("Title");

    EXPECT_EQ(FindProcess("Script"), upper);
    EXPECT_EQ(FindProcess("script"), nullptr);
    EXPECT_FALSE(IsTopProcess("Script"));
}

TEST_F(ProcessStack, ASharedProcessOutlastsOneRelease) {
    // Sharing adds a holder, so the first release gives up that hold and the second ends the
    // process.
    StartProcess<named_t>("A")->share();
    ReleaseTopProcess();
    EXPECT_EQ(names(), "A");
    ReleaseTopProcess();
    EXPECT_EQ(TopProcess(), nullptr);
}

TEST_F(ProcessStack, AProcessMayEndItselfInItsUpdate) {
    struct quitter_t : named_t {
        using named_t::named_t;
        bool update(double) override {
            ReleaseTopProcess();
            // The members are read after the process has left the stack, so the object must live
            // until its update returns.
            return IsTopProcess("below") && IsNamed("quitter");
        }
    };
    StartProcess<named_t>("below");
    // A weak handle, because a strong one would hide whether the stack lets go of the process.
    const std::weak_ptr quitter = StartProcess<quitter_t>("quitter");

    EXPECT_TRUE(TopProcess()->update(0));
    EXPECT_TRUE(quitter.expired());
}

} // namespace
