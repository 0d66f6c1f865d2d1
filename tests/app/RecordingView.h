/*
 * Implements PollerView for tests by storing calls instead of drawing. One-off actions are
 * appended as short texts to a single ordered list, while values such as labels, programs,
 * position and key mode overwrite the last one stored. One mutex guards both kinds, so a poller
 * thread can write while a test reads through take(), all() or labelText().
 */
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/PollerView.h"

namespace pendant::test {

// Records what the poller shows, in order; usable from any thread.
class RecordingView : public PollerView {
  public:
    // Merges into the map: labels missing from this call keep their earlier text.
    void labels(const LabelTexts& texts) override {
        std::lock_guard<std::mutex> l(m);
        for (const auto& [k, v] : texts)
            label[k] = v;
    }
    void statusMessage(const std::string& t) override { add("status:" + t); }
    // The suffix appears only when reset is enabled, so ("E01", true) is stored as
    // "controller:E01|reset".
    void controllerStatus(const std::string& t, bool reset) override {
        add("controller:" + t + (reset ? "|reset" : ""));
    }
    void programs(const ProgramItems& items) override {
        std::lock_guard<std::mutex> l(m);
        programList = items;
    }
    void teachDataEntry() override { add("teachData"); }
    void identify(const Identification& id) override {
        add("identify:" + id.model + "|" + id.serial + "|" + std::to_string(id.hardwareVersion) +
            "|" + id.versionText + "|" + id.build);
    }
    void setServo(bool on) override { add(on ? "servo:on" : "servo:off"); }
    void releaseServoWatcher() override { add("releaseServoWatcher"); }
    void useAux(bool on) override {
        std::lock_guard<std::mutex> l(m);
        aux = on;
    }
    void position(const std::array<double, 21>& record) override {
        std::lock_guard<std::mutex> l(m);
        lastPosition = record;
        // Counting calls lets a test notice a repeated record with equal values.
        ++positions;
    }
    void keyMode(int mode) override {
        std::lock_guard<std::mutex> l(m);
        key = mode;
    }
    // labels() takes the lock; locking here as well would deadlock, since std::mutex is not
    // recursive.
    void dateTime(const std::string& t) override { labels({{"dateTimeEdit", t}}); }
    void actionHome() override { add("actionHome"); }
    void actionLogin() override { add("actionLogin"); }
    void criticalError() override { add("criticalError"); }
    void encoderReset() override { add("encoderReset"); }
    void keyToAuto() override { add("keyToAuto"); }
    void keyToTeach(bool closeBox) override { add(closeBox ? "keyToTeach|close" : "keyToTeach"); }
    void checkLogout(int mode) override { add("checkLogout:" + std::to_string(mode)); }
    void dataCurrent(bool current) override { add(current ? "current:true" : "current:false"); }

    std::vector<std::string> take() {
        std::lock_guard<std::mutex> l(m);
        auto r = std::move(events);
        // A moved-from vector has an unspecified content, so it is cleared explicitly. Both steps
        // share one lock, so no event is lost between them.
        events.clear();
        return r;
    }
    std::vector<std::string> all() {
        std::lock_guard<std::mutex> l(m);
        return events;
    }
    std::string labelText(const std::string& name) {
        std::lock_guard<std::mutex> l(m);
        auto it = label.find(name);
        // Tells a label that was never set from one set to empty text.
        return it == label.end() ? std::string("<none>") : it->second;
    }

    // The fields below are public; hold this mutex when reading them while another thread may
    // still call the view.
    std::mutex m;
    std::vector<std::string> events;
    std::map<std::string, std::string> label;
    ProgramItems programList;
    bool aux = false;
    std::array<double, 21> lastPosition{};
    int positions = 0;
    // Stays -1 until keyMode() is called.
    int key = -1;

  private:
    void add(const std::string& e) {
        std::lock_guard<std::mutex> l(m);
        events.push_back(e);
    }
};

}  // namespace pendant::test
