#pragma once

#include <string>
#include <vector>

#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "core/message_center.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {

// Round numbers, so that the expected values can be worked out by hand. Row 2 holds a value
// of every kind that is not 1 and row 5 lacks "range", which fails the set-up there. The
// bowman's rows are whole: a survivor's set-up reads every value of them.
inline constexpr const char* kDefenceRows = R"(
    <config type="fort_props" v0="id,1" v1="prefab,FortMuZhaLan" v2="hp,100" v3="attack,0" v4="range,0" v5="move,1" v6="suffer,1" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,1" v12="bullet_auger,0" v13="enemy_bullet,1"/>
    <config type="fort_props" v0="id,2" v1="prefab,FortDiCi" v2="hp,101" v3="attack,15" v4="range,2" v5="move,2" v6="suffer,0" v7="loss,3" v8="last,4" v9="last_time,5" v10="retard,6" v11="bullet,0" v12="bullet_auger,3" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,3" v1="prefab,FortShiQiang" v2="hp,20" v3="attack,0" v4="range,0" v5="move,1" v6="suffer,1" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,1" v12="bullet_auger,0" v13="enemy_bullet,1"/>
    <config type="fort_props" v0="id,4" v1="prefab,FortNowhere" v2="hp,10" v3="attack,0" v4="range,0" v5="move,1" v6="suffer,1" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,1" v12="bullet_auger,0" v13="enemy_bullet,1"/>
    <config type="fort_props" v0="id,5" v1="prefab,FortTieZhaLan" v2="hp,50" v3="attack,7"/>
    <config type="fort_data" v0="fort_index,1" v1="gold,150"/>
    <config type="fort_data" v0="fort_index,2" v1="gold,60"/>
    <config type="fort_data" v0="fort_index,3" v1="gold,80"/>
    <config type="surviving_props" v0="id,1" v1="prefab,SurvuvingBow" v2="hp,200" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,12" v7="suffer,1" v8="is_woman,1"/>
    <config type="SurvuvingBow" v0="attack,30" v1="design_interval,0.9" v2="bullet,6" v3="reload,1.5"/>
</configs>
)";

// What reached the bus: its type and ints, the frame and game time of delivery.
struct Delivered {
    std::string type;
    std::vector<int> ints;
    long frame = 0;
    float time = 0.0f;
};

class Inbox : public engine::Component, public IMessage {
    BULWARK_COMPONENT(Inbox)

public:
    explicit Inbox(std::vector<Delivered>* out) : m_out(out) {}
    void message(const s_message& message) override {
        m_out->push_back({message.m_type,
                          {message.m_ints.begin(), message.m_ints.end()},
                          static_cast<long>(world().clock().frame_count()),
                          world().clock().time()});
    }

protected:
    void on_create() override { cmessage_center::instance()->add_handle(this); }

private:
    std::vector<Delivered>* m_out;
};

// Notes where and when each copy of the explosion template goes off.
class BlastLog : public engine::Component {
    BULWARK_COMPONENT(BlastLog)

public:
    struct Blast {
        engine::Vec3 position;
        float time;
    };
    explicit BlastLog(std::vector<Blast>* out) : m_out(out) {}

protected:
    void on_enable() override {
        m_out->push_back({transform().position(), world().clock().time()});
    }

private:
    std::vector<Blast>* m_out;
};

// The battle world with the defence rows above, the defence root, the fort pools, the
// named pool "Explosion" and a recorder of every bus message.
class DefenceTest : public BattleTest {
protected:
    // Other rows (ending the configuration) in place of the ones above.
    explicit DefenceTest(const char* rows = kDefenceRows) {
        std::string text = kBattleConfig;
        text.replace(text.find("</configs>"), std::string("</configs>\n").size(), rows);
        game->m_config->m_xml_data = text;
        game->m_config->load_xml();
        engine::SceneObject* drops = world.find("other_item");
        engine::SceneObject& blast = drops->create_child("Explosion");
        blast.set_active(false);
        blast.add_component<BlastLog>(&blasts);
        fort_root = &world.create_object("fort_root");
        game->m_fort_root = fort_root;
        forts = &world.create_object("CreageFort").add_component<CreageFort>();
        game->m_CreageFort = forts;
        world.create_object("inbox").add_component<Inbox>(&inbox);
    }

    // A fort of the type from its pool, standing under the defence root and set up.
    FortBase& place(int type, engine::Vec3 position = engine::Vec3::zero()) {
        engine::SceneObject* object = forts->Getfort(type);
        object->transform().set_parent(&fort_root->transform(), engine::KeepWorldPose::yes);
        object->transform().set_position(position);
        object->set_active(true);
        FortBase& base = *object->get_component<FortBase>();
        base.InitFortDate(type);
        return base;
    }

    std::vector<Delivered> received(const std::string& type) const {
        std::vector<Delivered> out;
        for (const Delivered& d : inbox) {
            if (d.type == type) {
                out.push_back(d);
            }
        }
        return out;
    }

    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const Delivered& d : inbox) {
            out.push_back(d.type);
        }
        return out;
    }

    std::vector<Delivered> inbox;
    std::vector<BlastLog::Blast> blasts;
    engine::SceneObject* fort_root = nullptr;
    CreageFort* forts = nullptr;
};

}  // namespace bulwark::testing
