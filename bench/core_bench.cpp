// The bus against calling the same handlers from a plain loop, and the configuration and
// language loading at growing sizes (the Complexity fit shows the growth).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/direct_calls.h"
#include "core/config.h"
#include "core/message_center.h"
#include "engine/res/assets.h"
#include "engine/res/xml.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace {

using namespace bulwark;

// One round hands 1000 messages to 50 handlers, which makes 50,000 deliveries.
constexpr int kHandlers = 50;
constexpr int kMessages = 1000;
constexpr int kTypesPerHandler = 10;

// A handler that answers ten types in a chain, like the game's handlers.
class Counter : public engine::Component, public IMessage {
    BULWARK_COMPONENT(Counter)

public:
    // The ten types are a window on the twenty in use, wrapping at the end: first = 15 gives
    // type_15 to type_19, then type_0 to type_4. Each handler therefore answers half of the
    // messages.
    explicit Counter(int first) {
        for (int i = 0; i < kTypesPerHandler; ++i) {
            m_types.push_back("type_" + std::to_string((first + i) % 20));
        }
    }
    // The cost depends on the type's place in the window: the first type takes one comparison,
    // while the last one and a type not in the list both take ten.
    void message(const s_message& message) override {
        for (const std::string& type : m_types) {
            if (message.m_type == type) {
                ++m_hits;
                return;
            }
        }
    }
    long hits() const { return m_hits; }

private:
    std::vector<std::string> m_types;
    long m_hits = 0;
};

// The world owns the handlers, so the raw pointers here hold only as long as it lives. The
// messages are made once and sent again in each round, which keeps their construction out of the
// timing.
struct BusSetup {
    engine::World world{1};
    cmessage_center* bus = nullptr;
    std::vector<Counter*> handlers;
    std::vector<message_ptr> messages;

    BusSetup() {
        bus = &world.create_object("bus").add_component<cmessage_center>();
        for (int i = 0; i < kHandlers; ++i) {
            handlers.push_back(&world.create_object("h").add_component<Counter>(i));
            bus->add_handle(handlers.back());
        }
        for (int i = 0; i < kMessages; ++i) {
            messages.push_back(make_message("type_" + std::to_string(i % 20)));
        }
    }
};

// The lower bound for BM_BusFrame: the same handlers and messages with no queue between them.
// Items are messages, not deliveries, in both, so their rates compare directly.
void BM_PlainLoop(benchmark::State& state) {
    BusSetup setup;
    std::vector<IMessage*> handlers(setup.handlers.begin(), setup.handlers.end());
    for (auto _ : state) {
        for (const message_ptr& m : setup.messages) {
            for (IMessage* h : handlers) {
                h->message(*m);
            }
        }
    }
    // Reading a count after the loop keeps the compiler from treating the handlers' work as
    // unused.
    benchmark::DoNotOptimize(setup.handlers.front()->hits());
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainLoop);

void BM_BusFrame(benchmark::State& state) {
    BusSetup setup;
    for (auto _ : state) {
        // The whole batch is queued first, then a single handle_message call follows, so the time
        // covers both posting and delivery.
        for (const message_ptr& m : setup.messages) {
            setup.bus->add_message(m);
        }
        setup.bus->handle_message();
    }
    benchmark::DoNotOptimize(setup.handlers.front()->hits());
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_BusFrame);

// A handler that does little: it counts what it receives.
class Tally : public engine::Component, public IMessage {
    BULWARK_COMPONENT(Tally)
public:
    // With next to no work in the handler, the cost of getting the message to it makes up most of
    // the time.
    void message(const s_message&) override { ++m_seen; }
    long seen() const { return m_seen; }

private:
    long m_seen = 0;
};

// Posting and delivering through the bus against calling the same handlers directly with the
// same messages (a real virtual call each: bench/direct_calls.h), timed in the same run; the
// ratio is bus / direct.
void BM_BusAgainstDirectCall(benchmark::State& state) {
    engine::World world{1};
    auto& bus = world.create_object("bus").add_component<cmessage_center>();
    std::vector<IMessage*> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(&world.create_object("h").add_component<Tally>());
        bus.add_handle(handlers.back());
    }
    std::vector<message_ptr> messages;
    for (int i = 0; i < kMessages; ++i) {
        messages.push_back(make_message("type_" + std::to_string(i % 20)));
    }
    using Clock = std::chrono::steady_clock;
    // Both ways run inside every iteration and are summed apart, so a change in the machine's
    // speed falls on both. The time the library itself reports covers the two together; the
    // counters hold the separate figures.
    double bus_ns = 0.0;
    double direct_ns = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const message_ptr& m : messages) {
            bus.add_message(m);
        }
        bus.handle_message();
        const auto t1 = Clock::now();
        bench::deliver_each(messages, handlers);
        // Makes the compiler finish the handlers' writes to memory before the clock is read for
        // t2.
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        bus_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        direct_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Each iteration makes 50,000 deliveries each way, so 100 iterations divide both sums by
    // 5,000,000.
    const double deliveries = static_cast<double>(state.iterations()) * kMessages * kHandlers;
    state.counters["bus_ns_per_delivery"] = bus_ns / deliveries;
    state.counters["direct_ns_per_call"] = direct_ns / deliveries;
    state.counters["ratio_to_direct"] = bus_ns / direct_ns;
    // A constant shown beside the measured ratio for the reader; the benchmark does not compare
    // the two.
    state.counters["target_ratio"] = 1.2;
    // The cast down from IMessage holds because this function fills the list with Tally objects
    // alone.
    benchmark::DoNotOptimize(static_cast<Tally*>(handlers.front())->seen());
}
BENCHMARK(BM_BusAgainstDirectCall);

// Even entries get a type of their own and odd ones share fort_props with a different id: four
// entries give section_0, id 1, section_2 and id 3. Both the number of types and the number of
// rows under one type thus grow with the size.
std::string config_text(int entries) {
    std::string text = "<configs>\n";
    for (int i = 0; i < entries; ++i) {
        if (i % 2 == 0) {
            text += "<config type=\"section_" + std::to_string(i) +
                    "\" v0=\"hp,100\" v1=\"speed,1.5\" v2=\"range,4\" v3=\"gold,5\"/>\n";
        } else {
            text += "<config type=\"fort_props\" v0=\"id," + std::to_string(i) +
                    "\" v1=\"prefab,FortDiCi\" v2=\"hp,300\" v3=\"attack,20\"/>\n";
        }
    }
    return text + "</configs>\n";
}

// Every part has its own id as type and three texts, two of them with multi-byte characters, so
// the text in bytes is longer than its character count.
std::string language_text(int ids) {
    std::string text = "<root>\n";
    for (int i = 0; i < ids; ++i) {
        std::string id = std::to_string(i);
        text += "<part type=\"" + id + "\" v0=\"文字" + id + "\" v1=\"text " + id + "\" v2=\"文字" +
                id + "\"/>\n";
    }
    return text + "</root>\n";
}

struct ConfigSetup {
    engine::World world{1};
    engine::Assets assets{"/nonexistent"};
    engine::Device device;
    config* tables = nullptr;

    // Assets and device are provided before the component is added. The object stays inactive
    // until both texts are in place, so the component never becomes active without them.
    ConfigSetup(std::string xml, std::string language) {
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(&device);
        engine::SceneObject& object = world.create_object("config");
        object.set_active(false);
        tables = &object.add_component<config>();
        tables->m_xml_data = std::move(xml);
        tables->m_xml_language = std::move(language);
        object.set_active(true);
    }
};

// Baseline: parsing the same text as XML, nothing else.
void BM_ParseConfigXmlOnly(benchmark::State& state) {
    // The text is built before the loop, so only parsing is timed.
    const std::string text = config_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::XmlDocument::parse(text));
    }
    // Gives the library the entry count as N, which Complexity fits the times against.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseConfigXmlOnly)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();

// Read against BM_ParseConfigXmlOnly at the same size, whose text is identical. The language is
// left as a bare root, and each pass loads again into the same component.
void BM_LoadConfig(benchmark::State& state) {
    ConfigSetup setup(config_text(static_cast<int>(state.range(0))), "<root/>");
    for (auto _ : state) {
        setup.tables->load_xml();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadConfig)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();

// The baseline for BM_LoadLanguage, over the same text and sizes.
void BM_ParseLanguageXmlOnly(benchmark::State& state) {
    const std::string text = language_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::XmlDocument::parse(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLanguageXmlOnly)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity();

// The mirror of BM_LoadConfig: here the configuration is the bare root, and the language text
// grows.
void BM_LoadLanguage(benchmark::State& state) {
    ConfigSetup setup("<configs/>", language_text(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        setup.tables->load_language();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLanguage)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

}  // namespace

// Defines the program's main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
