/*
 * Drives the main menu and its idle reward. The reward lives in two strings of the preference
 * store, the running total and the clock of the last count. The tick in update and
 * ShowReceiveRewardPlane both go through AddIdleReward, which asks LoadIdleReward for the diamonds
 * since that clock and stores the capped total. ReceiveIdleReward pays what is stored, resets both
 * strings, then starts the fly-in copies and the delayed label refresh. Bus messages show and hide
 * the menu.
 */
#include "screens/login.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "core/timer.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_slider.h"
#include "screens/rewarded_ad.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "login";

constexpr int kPromptRewardReceived = 17;
constexpr int kPromptNotSaving = 2013;
constexpr int kPromptSaveDamaged = 2014;
constexpr int kTextCollectSlogan = 24;
constexpr int kTextCollectCaption = 25;

// Fills only an empty reference, so one set in the scene wins. A missing child or component leaves
// it empty, so code using these references has to test them.
template <class T>
void find_child_component(engine::SceneObject& root, engine::Ref<T>& ref, const char* path) {
    if (ref) {
        return;
    }
    if (engine::SceneObject* child = root.find_child(path)) {
        ref = child->get_component<T>();
    }
}

}  // namespace

// ReceiveIdleRewardDouble has no entry by name; ShowAds reaches it through its callback.
const engine::MethodTable& login::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("click", &login::click)
            .add("ShowReceiveRewardPlane", &login::ShowReceiveRewardPlane)
            .add("ReceiveIdleRewardOne", &login::ReceiveIdleRewardOne)
            .add("ShowAds", &login::ShowAds)
            .add("HideReward", &login::HideReward);
    return table;
}

void login::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_reward_time_label);
    v(m_reward_num);
    v(m_reward_time_slider);
    v(m_receive_reward_plane);
    v(m_dia_res);
}

// ---- lifecycle ---------------------------------------------------------------------------

void login::on_create() {
    find_references();
    if (engine::PrefStore* store = prefs()) {
        // Each key is written only when absent, so saved progress survives. Starting the clock at
        // the current time leaves a first run no earlier time to count.
        if (!store->has_key(kRewardNumKey)) {
            store->set_string(kRewardNumKey, "0");
        }
        if (!store->has_key(kRewardTimeKey)) {
            store->set_string(kRewardTimeKey, std::to_string(clock_seconds()));
        }
    }
    if (m_receive_reward_plane) {
        m_receive_reward_plane->set_active(false);
    }
}

void login::find_references() {
    find_child_component(object(), m_reward_time_label, "idle/time");
    find_child_component(object(), m_reward_num, "idle/Label");
    find_child_component(object(), m_reward_time_slider, "idle/Slider");
    find_child_component(object(), m_dia_res, "dia/label");
    if (!m_receive_reward_plane) {
        m_receive_reward_plane = object().find_child("receive_reward");
    }
}

void login::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void login::on_enable() {
    refresh_diamonds();
    warn_if_not_saving();
}

// The store has already logged why. A save found damaged is told once, the first time the
// menu shows; that progress is not being saved, each time it shows, since nothing won from
// here on is kept.
void login::warn_if_not_saving() {
    engine::PrefStore* store = prefs();
    if (!store) {
        return;
    }
    // One prompt at most is shown per call. The notice is taken first, so a damaged save is
    // reported ahead of the saving failure.
    if (!store->take_notice().empty()) {
        screen_game(kPanel).ShowPromptGUI(kPromptSaveDamaged);
    } else if (!store->failure().empty()) {
        screen_game(kPanel).ShowPromptGUI(kPromptNotSaving);
    }
}

void login::update() {
    // Between ticks only the countdown and the slider move. The slider gets the share of the tick
    // still left, so 4 s of 10 gives 0.4.
    if (m_reward_time > 0.0f) {
        m_reward_time -= world().clock().delta_time();
        if (m_reward_time_slider) {
            m_reward_time_slider->set_value(m_reward_time / kTickSeconds);
        }
        return;
    }
    const float total = AddIdleReward();
    show_total(total);
    m_reward_time = kTickSeconds;
    if (m_reward_time_label) {
        m_reward_time_label->set_text(time_left_text(total));
    }
}

// ---- bus ---------------------------------------------------------------------------------

void login::message(const s_message& message) {
    // Messages have to reach the menu while it is hidden too, since the login message is what
    // activates it again.
    const std::string& type = message.m_type;
    if (type == msg::login) {
        screen_game(kPanel).play_resources_mus("startScene", true);
        object().set_active(true);
    } else if (type == msg::start_game) {
        object().set_active(false);
        // The grid keeps its own active flag, so without this it would still be open the next time
        // the menu shows.
        if (engine::SceneObject* levels = object().find_child("Level_Select")) {
            levels->set_active(false);
        }
        post_type(msg::show_battle_ui);
    } else if (type == msg::update_login_res) {
        refresh_diamonds();
    }
}

// ---- buttons -----------------------------------------------------------------------------

void login::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    // The object's name picks the action, so renaming a button in the scene disconnects it
    // silently; an unknown name does nothing.
    const std::string& name = pressed->name();
    if (name == "start") {
        if (engine::SceneObject* levels = object().find_child("Level_Select")) {
            levels->set_active(true);
        }
    } else if (name == "select") {
        post_type(msg::select_character);
        object().set_active(false);
    } else if (name == "shop") {
        post_type(msg::open_dark_net);
    }
}

void login::ShowReceiveRewardPlane() {
    // Counting first brings the panel's number up to this moment. The new total is stored even
    // when the panel is missing.
    const float total = AddIdleReward();
    engine::SceneObject* plane = m_receive_reward_plane.get();
    if (!plane) {
        engine::DebugLog::write("login: no collect panel");
        return;
    }
    const config& texts = screen_tables(kPanel);
    const auto set_text = [plane](const char* path, std::string text) {
        if (engine::SceneObject* child = plane->find_child(path)) {
            if (auto* label = child->get_component<engine::UiLabel>()) {
                label->set_text(std::move(text));
            }
        }
    };
    set_text("trophy/num", engine::UiLabel::float_text(total));
    set_text("slogan/Label", texts.get_language(kTextCollectSlogan));
    set_text("trophy/Label", texts.get_language(kTextCollectCaption));
    plane->set_active(true);
}

void login::ReceiveIdleRewardOne() {
    ReceiveIdleReward(1);
    HideReward(nullptr);
}

void login::ShowAds() {
    // Nothing is paid here; the double payment happens only when the callback runs.
    show_rewarded_ad(*this, [](login& menu) { menu.ReceiveIdleRewardDouble(); });
}

void login::ReceiveIdleRewardDouble() {
    ReceiveIdleReward(2);
    HideReward(nullptr);
}

void login::HideReward(engine::SceneObject*) {
    if (m_receive_reward_plane) {
        m_receive_reward_plane->set_active(false);
    }
}

// ---- idle reward -------------------------------------------------------------------------

std::uint64_t login::elapsed_seconds(std::uint64_t last, std::uint64_t now) {
    // Testing the order first also keeps the unsigned subtraction from wrapping to a huge value.
    // With last 1000 and now 40000, the difference of 39000 is cut to 28800.
    if (now <= last) {
        return 0;
    }
    return std::min(now - last, kMaxCountedSeconds);
}

std::uint64_t login::accrued_diamonds(std::uint64_t seconds) {
    // The cast drops the fraction: 100 s is worth about 11.67 and gives 11 diamonds.
    return static_cast<std::uint64_t>(static_cast<double>(seconds) * kIdleRate);
}

std::string login::time_left_text(float total) {
    // The time the missing diamonds take. For a total of 1000, 2360 / 0.11666667 gives 20228 s,
    // which is 5 whole hours and 337 - 300 = 37 minutes, so "05:37". AddIdleReward has capped the
    // total, so the result is not negative.
    const int seconds = static_cast<int>((kIdleCap - total) / kTimeLeftRate);
    const int hours = seconds / 3600;
    return clock_text(hours, seconds / 60 - hours * 60);
}

std::string login::clock_text(int hours, int minutes) {
    // Room for any two ints, so that the text is never cut.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    return text;
}

int login::copy_count(float diamonds) {
    // 1000 diamonds make 1000 / 400 = 2 copies, the fraction dropped; anything under 400, 0
    // included, still makes one.
    return std::max(static_cast<int>(diamonds / static_cast<float>(kDiamondsPerCopy)), 1);
}

std::uint64_t login::LoadIdleReward() {
    const std::uint64_t now = clock_seconds();
    // Starting from now makes the elapsed time 0 when there is no store.
    std::uint64_t last = now;
    engine::PrefStore* store = prefs();
    if (store) {
        const std::string text = store->get_string(kRewardTimeKey);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), last);
        // Trailing characters count as an error too. By then from_chars has written the leading
        // digits to last, so it must be set back to now, or "12x" would be read as second 12 and
        // yield the full eight hours.
        if (error != std::errc() || end != text.data() + text.size()) {
            engine::DebugLog::write("login: the stored idle-reward clock is not a number: " + text);
            last = now;
        }
        // Marks these seconds as counted. The caller must therefore store the returned diamonds,
        // as AddIdleReward does, or they are lost.
        store->set_string(kRewardTimeKey, std::to_string(clock_seconds()));
    }
    return accrued_diamonds(elapsed_seconds(last, now));
}

float login::AddIdleReward() {
    // With 3300 stored and 100 accrued, the sum of 3400 is cut to 3360.
    float total = stored_total() + static_cast<float>(LoadIdleReward());
    if (total <= 0.0f) {
        total = 0.0f;
    } else if (total > kIdleCap) {
        total = kIdleCap;
    }
    if (engine::PrefStore* store = prefs()) {
        store->set_string(kRewardNumKey, engine::UiLabel::float_text(total));
    }
    return total;
}

void login::ReceiveIdleReward(int factor) {
    // Works from the total as last stored. It is clamped again because the stored text could hold
    // a number outside the range.
    const float amount = std::clamp(stored_total(), 0.0f, kIdleCap);
    sys& state = screen_game(kPanel);
    // The fraction goes before the factor applies, so a double payment is exactly twice the single
    // one.
    state.add_dia(static_cast<int>(amount) * factor);
    if (engine::PrefStore* store = prefs()) {
        // Both keys are reset together; with the old clock left in place, time before the payment
        // would count towards the next reward.
        store->set_string(kRewardNumKey, "0");
        store->set_string(kRewardTimeKey, std::to_string(clock_seconds()));
    }
    show_total(0.0f);
    m_reward_time = kTickSeconds;
    if (m_reward_time_label) {
        m_reward_time_label->set_text(clock_text(static_cast<int>(kMaxCountedSeconds / 3600), 0));
    }
    state.ShowPromptGUI(kPromptRewardReceived);
    // Takes the amount before the factor, so a doubled payment makes no more copies than a single
    // one.
    InstantiateReward(amount);
    show_diamonds_later();
}

void login::InstantiateReward(float diamonds) {
    engine::SceneObject* area = object().find_child("idle");
    engine::SceneObject* image = object().find_child("idle/dia_prop");
    if (!area || !image) {
        engine::DebugLog::write("login: no diamond image to copy");
        return;
    }
    for (int i = copy_count(diamonds); i > 0; --i) {
        // The copies start at the origin of "idle" and are destroyed on a timer, so nothing has to
        // keep track of them.
        engine::SceneObject& copy = world().instantiate(*image, area);
        copy.transform().set_local_position(engine::Vec3::zero());
        copy.transform().set_local_scale(engine::Vec3::one());
        copy.transform().set_local_rotation(engine::Quat::identity());
        copy.set_active(true);
        world().destroy(copy, kCopyLifetime);
    }
}

// The label waits for the copies to arrive; the routine belongs to the menu, so it is dropped
// when the menu hides first.
void login::show_diamonds_later() {
    // The routine holds a Ref and tests it before use, since the menu may be gone 3.5 s later. The
    // diamonds themselves were added in ReceiveIdleReward; the copies last 3.7 s, so the label
    // changes just before they vanish.
    const engine::Ref<login> self(this);
    start_routine(sys::DelayFunc(kLabelRefreshDelay, [self] {
        if (!self) {
            return;
        }
        self->refresh_diamonds();
        if (self->m_dia_res) {
            if (engine::SceneObject* holder = self->m_dia_res->object().parent()) {
                if (auto* animator = holder->get_component<engine::Animator>()) {
                    animator->set_trigger("Trigger");
                }
            }
        }
        screen_game(kPanel).play_resources_sound("Resource");
    }));
}

// ---- helpers -----------------------------------------------------------------------------

void login::show_total(float total) {
    if (m_reward_num) {
        m_reward_num->set_text(engine::UiLabel::float_text(total));
    }
}

void login::refresh_diamonds() {
    if (m_dia_res) {
        if (sys* state = sys::instance()) {
            m_dia_res->set_text(std::to_string(state->get_dia()));
        }
    }
}

engine::PrefStore* login::prefs() const {
    return world().find_service<engine::PrefStore>();
}

std::uint64_t login::clock_seconds() const {
    return timer::now() / 1000;
}

// Gives 0 without a store or for text that is not a number. The range is not checked here; both
// callers limit it themselves.
float login::stored_total() const {
    engine::PrefStore* store = prefs();
    if (!store) {
        return 0.0f;
    }
    const std::string text = store->get_string(kRewardNumKey, "0");
    if (const auto value = parse_float(text)) {
        return *value;
    }
    engine::DebugLog::write("login: the stored idle reward is not a number: " + text);
    return 0.0f;
}

}  // namespace bulwark
