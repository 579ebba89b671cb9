#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
}

namespace bulwark {

// A flipbook on the material of its object's renderer: every m_dur seconds while enabled it
// shows the next of its textures, or the next cell of the material's sprite sheet.
class texture_anim : public engine::Component {
    BULWARK_COMPONENT(texture_anim)
    BULWARK_METHODS()

public:
    float m_dur = 0.1f;
    // Non-empty: texture mode; else the cells of the material's texture.
    std::vector<engine::TexturePtr> m_textures;
    std::vector<engine::Vec2> m_anims;
    float m_height = 1.0f;
    float m_width = 1.0f;
    float m_cut_height = 1.0f;
    float m_cut_width = 1.0f;
    int m_anim_num = 1;
    bool m_loop = true;
    int m_anim_cur = 0;

    void update_anim();

protected:
    void on_start() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Material* material() const;
};

}  // namespace bulwark
