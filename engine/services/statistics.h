#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/json.h"

namespace engine {

class Device;

// A parameter's value: a text or a whole number, journalled as a JSON string or number.
using EventValue = std::variant<std::string, std::int64_t>;
// An event's parameters, name to value.
using EventParams = std::map<std::string, EventValue>;

// File name of the stand-in services' event journal inside the save folder.
inline constexpr const char* kEventsFileName = "events.jsonl";
// The journal's bound: past it, a run starts by keeping only the newest half.
inline constexpr std::size_t kEventsMaxBytes = 1 << 20;

// The usage-statistics SDK: started with an application key and a channel, told the account,
// sent named events, and ended.
class StatisticsService {
public:
    virtual ~StatisticsService() = default;

    virtual void start(std::string_view app_key, std::string_view channel) = 0;
    virtual void end() = 0;
    virtual bool started() const = 0;
    // The id the SDK knows this device by.
    virtual std::string device_id() const = 0;
    virtual void set_account(std::string_view account_id) = 0;
    virtual void record_event(std::string_view name, const EventParams& params) = 0;
    // A reward of virtual currency given to the player, with the reason the game names.
    virtual void record_currency_reward(int amount, std::string_view reason) = 0;
};

// The engine's own analytics: custom events with a parameter table.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void set_device_stats(bool enabled) = 0;
    virtual void record_custom_event(std::string_view name, const EventParams& params) = 0;
};

// Where the stand-ins put their events: one JSON line each,
// {"service":..,"name":..,"params":{..}}, appended to events.jsonl in the save folder (when
// there is one) and recorded in the trace as an "event" line with the same fields. The file
// is kept within kEventsMaxBytes from one run to the next; a write that fails (a full disk)
// leaves the file as it was and the rest of the run's events go to the trace only. A line is
// built in kept room and handed to the file unbuffered, so that an event reported in play
// allocates nothing.
class EventJournal {
public:
    explicit EventJournal(const std::optional<std::filesystem::path>& save_dir);
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    void write(std::string_view service, std::string_view name, const EventParams& params);

private:
    // Appends m_text to the file, opened at the first write; false when it could not be
    // written whole.
    bool append_line();
    void fail(bool existed, std::uintmax_t size);

    std::optional<std::filesystem::path> m_file;
    int m_fd = -1;
    bool m_failed = false;
    JsonObject m_params;
    std::string m_params_text;
    JsonObject m_line;
    std::string m_text;
};

// Statistics into the event journal as service "statistics". Events outside start..end are
// dropped with a debug-log line, as the SDK would not take them. The application key is used
// for nothing and kept nowhere, so it can never reach a log, the trace or the journal.
class StandInStatistics : public StatisticsService {
public:
    StandInStatistics(const Device& device, const std::optional<std::filesystem::path>& save_dir);

    void start(std::string_view app_key, std::string_view channel) override;
    void end() override;
    bool started() const override { return m_started; }
    std::string device_id() const override;
    void set_account(std::string_view account_id) override;
    void record_event(std::string_view name, const EventParams& params) override;
    // Journalled as the event "currency_reward" with "amount" and "reason".
    void record_currency_reward(int amount, std::string_view reason) override;

    const std::string& channel() const { return m_channel; }
    const std::string& account() const { return m_account; }

private:
    const Device& m_device;
    EventJournal m_journal;
    bool m_started = false;
    std::string m_channel;
    std::string m_account;
};

// Analytics into the event journal as service "analytics"; it takes events at any time.
class StandInAnalytics : public AnalyticsService {
public:
    explicit StandInAnalytics(const std::optional<std::filesystem::path>& save_dir);

    void set_device_stats(bool enabled) override { m_device_stats = enabled; }
    bool device_stats() const { return m_device_stats; }
    void record_custom_event(std::string_view name, const EventParams& params) override;

private:
    EventJournal m_journal;
    bool m_device_stats = false;
};

}  // namespace engine
