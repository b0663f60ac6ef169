// Sources the loop serves beside the display: a ready descriptor gets its turn after the input
// already queued, a deadline gives a turn with nothing ready, what a turn changes is painted
// before the loop waits again, and a source removed gets no more turns (with none left and no
// input, the headless loop ends).

#include "FormTestSupport.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A source on the read end of a pipe of its own; each turn runs Turn with what was ready.
class TPipeSource final : public TLoopSource {
public:
    TPipeSource() {
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        FRead = ends[0];
        FWrite = ends[1];
    }
    ~TPipeSource() override {
        close(FRead);
        close(FWrite);
    }
    TPipeSource(const TPipeSource&) = delete;
    TPipeSource& operator=(const TPipeSource&) = delete;

    void Send() { ASSERT_EQ(write(FWrite, "x", 1), 1); }
    TLoopWatch PrepareWait() override { return {Quiet ? -1 : FRead, POLLIN, Deadline}; }
    void Dispatch(short ready) override {
        if ((ready & POLLIN) != 0) {
            char byte = 0;
            ASSERT_EQ(read(FRead, &byte, 1), 1);
        }
        Turn(ready);
    }

    std::function<void(short)> Turn;
    std::optional<TDeadline> Deadline;
    bool Quiet = false;

private:
    int FRead = -1;
    int FWrite = -1;
};

TEST_F(FormTest, AReadySourceGetsItsTurnAfterTheQueuedInputAndItsChangeIsPainted) {
    TProbeForm& form = ShowProbeForm();
    std::vector<std::string> seen;
    TPipeSource source;
    source.Turn = [&](short ready) {
        seen.push_back((ready & POLLIN) != 0 ? "readable" : "no bits");
        form.Caption1->SetCaption("changed by a source");
        App.RemoveLoopSource(source);
    };
    form.Button1->OnClick = [&](TObject*) { seen.emplace_back("click"); };
    App.AddLoopSource(source);
    source.Send();
    const TRect button = form.Button1->BoundsRect();
    Display().Click(button.Left + 5, button.Top + 5);
    App.Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "readable"}));
    EXPECT_EQ(Display().LastWindow()->Screen(), form.PaintFromScratch())
        << "the source's change was not presented";
}

TEST_F(FormTest, ASourceDeadlineGivesATurnWithNothingReady) {
    ShowProbeForm();
    struct TCase {
        const char* Name;
        bool Quiet;
    };
    for (const TCase& test : {TCase{"a quiet descriptor", false}, TCase{"no descriptor", true}}) {
        SCOPED_TRACE(test.Name);
        std::vector<short> turns;
        TPipeSource source;
        source.Quiet = test.Quiet;
        source.Deadline = std::chrono::steady_clock::now() + 20ms;
        source.Turn = [&](short ready) {
            turns.push_back(ready);
            App.RemoveLoopSource(source);
        };
        App.AddLoopSource(source);
        App.Run();
        EXPECT_EQ(turns, std::vector<short>{0});
        EXPECT_GE(std::chrono::steady_clock::now(), *source.Deadline);
    }
}

TEST_F(FormTest, AnErrorInASourceIsReportedAndTheLoopGoesOn) {
    ShowProbeForm();
    int turns = 0;
    TPipeSource source;
    source.Turn = [&](short) {
        if (++turns == 1) {
            throw std::runtime_error("the source failed");
        }
        App.RemoveLoopSource(source);
    };
    App.AddLoopSource(source);
    source.Send();
    source.Send();
    App.Run();
    EXPECT_EQ(turns, 2);
    ASSERT_GE(Display().CreatedWindows().size(), 2U);
    EXPECT_EQ(Display().CreatedWindows().back().Caption, App.Title());
}

} // namespace
