#pragma once

// The desktop's settings from its settings portal on the session bus, for a display whose
// platform keeps none of its own (TDisplay::TakesServiceSettings: Wayland): Start listens to
// the portal's SettingChanged and asks for the values of the keys the toolkit reads
// (PortalSettingValues.h) with one ReadAll, and hands what they say to the display, which
// merges it into its settings and tells the windows. Every step is a call sent and a reply or
// signal handled later by the loop, so the program never waits for the bus; the bus library is
// loaded by Start, not at the program's start.
//
// Without the library, a session bus or a portal that answers, the display's defaults hold and
// nothing is said, as on X11 without a settings manager; a bus that goes away leaves the values
// read last. A value that cannot be used is one line on standard error, told once until the
// values change, and the next source (in the end the default) decides.
//
// ReadAll rather than Read: one call for the keys of every desktop, answered by every version
// of the portal, with each value in one variant (Read wraps it in two, and ReadOne, which does
// not, is only in the portal's second version); a key the desktop does not have is left out of
// the answer rather than made an error.

#include "toolkit/access/PortalSettingValues.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TApplication;
class TBusConnection;
struct sd_bus_message;
struct sd_bus_slot;

class TPortalSettings {
public:
    explicit TPortalSettings(TApplication& application);
    ~TPortalSettings();
    TPortalSettings(const TPortalSettings&) = delete;
    TPortalSettings& operator=(const TPortalSettings&) = delete;

    // Begins reading, where the display takes the service's settings; nothing when started
    // already.
    void Start();

    enum class TStage {
        Idle,
        // The display reads its settings itself, or no bus or portal can be asked.
        NotAsked,
        // The values are asked for.
        Reading,
        // The values are read, and their changes followed.
        Following,
        // The portal did not answer the values, or the bus went away.
        GivenUp,
    };
    TStage Stage() const { return FStage; }

    // Where each problem goes (standard error, after the program's name, unless a test puts
    // another in).
    std::function<void(const std::string& line)> OnReport;
    // The bus library Start loads (tests name one that is not there).
    std::string Library;

private:
    void ValuesReply(sd_bus_message* reply);
    void ValueChanged(sd_bus_message* signal);
    // Hands the values to the display from the loop, outside the bus's own processing.
    void PublishSoon();
    void Publish();

    TApplication& FApplication;
    TStage FStage = TStage::Idle;
    std::unique_ptr<TBusConnection> FSession;
    sd_bus_slot* FPendingCall = nullptr;
    sd_bus_slot* FChangeMatch = nullptr;
    std::map<TPortalKey, TPortalValue> FValues;
    std::vector<std::string> FProblems;
    int FPublishTimer = 0;
};
