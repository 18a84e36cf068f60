#pragma once
// Draws a frame's draw list with OpenGL (3.3 core, or ES 3.0): a directional shadow map from the
// sun for the shadow casters, the opaque batches (one instanced draw each), the translucent ones
// after them far to near, then the interface's quads on top in one instanced draw. Buffers grow
// to the busiest frame and are reused, so a steady frame allocates nothing.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/render/DrawList.h"
#include "host/render/gl/GlErrorLog.h"
#include "host/render/gl/GlProgram.h"

namespace VellmoorApp::Host {

class Mesh;
struct UiDrawList;

class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;  // of the latest frame, shadow pass included
        int instances = 0;  // 3-D instances drawn in the main pass
        // Time spent in Draw on the calling thread: submission, plus the vertex work that a
        // software rasteriser does there (its pixels are shaded on its own threads).
        double cpuMs = 0.0;
    };

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();  // needs the context still current

    // Makes the programs, meshes and shadow map; false when the driver refuses.
    bool Init(bool desktop);
    // Draws into the window's framebuffer of `width` by `height` pixels; `ui` may be nullptr.
    void Draw(const DrawList& list, const UiDrawList* ui, int width, int height);
    const Stats& LastStats() const { return _stats; }

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct UiInstance {
        float rect[4];  // x, y, width, height in pixels
        float uv[4];    // top-left u v, bottom-right u v
        float color[4];
        float glyph;  // 1 samples the atlas
    };

    static GpuMesh MakeMesh(const Mesh& mesh);
    void UploadInstances(const DrawList& list);
    void PointInstances(std::uint32_t first);
    void DrawBatch(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count);
    void ShadowPass(const DrawList& list);
    void ScenePass(const DrawList& list, bool shadows);
    void UiPass(const UiDrawList& ui, int width, int height);

    bool _desktop = true;
    GlErrorLog _errors;  // declared first: it goes last, after the GL objects
    GlProgram _scene, _shadow, _ui;
    std::array<GpuMesh, 6> _meshes{};
    std::array<GpuMesh, 6> _shadowMeshes{};  // the shadow casters' coarser shapes
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;  // bytes
    GLuint _shadowFbo = 0, _shadowMap = 0;
    GLuint _uiVao = 0, _uiCorners = 0, _uiInstances = 0, _atlas = 0;
    std::size_t _uiCapacity = 0;  // bytes
    std::uint64_t _atlasVersion = ~std::uint64_t{0};
    const void* _atlasSource = nullptr;
    int _atlasWidth = 0, _atlasHeight = 0;  // of the texture as last made
    std::vector<UiInstance> _uiScratch;
    Stats _stats;
    GLint _uViewProj = -1, _uLightViewProjScene = -1, _uSunDir = -1, _uSunColor = -1,
          _uAmbient = -1, _uShading = -1, _uShadowOn = -1, _uShadowMap = -1;
    GLint _uLightViewProj = -1;
    GLint _uScreen = -1, _uAtlas = -1;
};

}  // namespace VellmoorApp::Host
