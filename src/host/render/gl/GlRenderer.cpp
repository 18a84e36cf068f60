/*
 * Turns a draw list into GL calls. Init must succeed before Draw; it builds the programs, a vertex
 * array per primitive shape, and the buffers and textures that later frames reuse. Draw clears the
 * window, uploads the whole list's instances into one buffer, lets the shadow and scene passes aim
 * their attributes at each batch's range in it, then lays the interface quads on top. Depth
 * writes, culling, blending and the bound framebuffer are state of the context, so each pass
 * depends on what the one before leaves behind.
 */
#include "host/render/gl/GlRenderer.h"

#include <chrono>

#include <glm/gtc/type_ptr.hpp>

#include "host/render/Mesh.h"
#include "host/render/RenderRegistry.h"
#include "host/ui/GlyphAtlas.h"
#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

namespace {

// Attribute slots shared by the scene and shadow programs.
constexpr GLuint PositionSlot = 0, NormalSlot = 1, ModelSlot = 2, ColorSlot = 6;

// A model matrix's columns have the length of their axis scale. With a scale of 2 along x, the
// normal's x is divided by 4 and then doubled by the matrix, which leaves the half that an inverse
// transpose would give. The floor of 1e-10 avoids a division by zero for a flattened axis. The
// length comes out wrong, so the fragment stage normalizes.
const char* const SceneVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_shadowPos;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // The inverse transpose of a rotation-and-scale matrix without building it: divide by the
    // squared scale of each axis before applying the matrix.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(scale2, vec3(1e-10)));
    v_color = a_color;
    v_shadowPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)";

// u_sunDir points the way the light travels, hence the minus: a sun straight down on an upward
// face gives d = 1. Lit maps the shadow position from -1..1 to 0..1 and counts whatever falls
// outside the map as lit. The small amount taken off the depth keeps a surface from shadowing
// itself through rounding. Faces turned from the sun skip the lookup, and only sprites keep their
// alpha.
const char* const SceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_shadowPos;
uniform int u_shading;  // 0 lit, 1 unlit, 2 sprite
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform float u_shadowOn;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;
float Lit() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (u_shadowOn < 0.5 || p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) {
        return 1.0;
    }
    // One filtered comparison: the sampler blends the four nearest texels' verdicts.
    return texture(u_shadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
    if (u_shading == 0) {
        vec3 n = normalize(v_normal);
        float d = max(dot(n, -u_sunDir), 0.0);
        float light = d > 0.0 ? d * Lit() : 0.0;
        o_color = vec4(v_color.rgb * (u_ambient + u_sunColor * light), 1.0);
    } else if (u_shading == 1) {
        o_color = vec4(v_color.rgb, 1.0);
    } else {
        o_color = v_color;
    }
}
)";

// Reads the model matrix from the same slots as SceneVertex, so one vertex layout serves both
// programs. The transform must also stay the same as the one behind v_shadowPos, or the compared
// depths would not match.
const char* const ShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
uniform mat4 u_lightViewProj;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_lightViewProj * (model * vec4(a_position, 1.0));
}
)";

// Nothing to write: the shadow framebuffer has no colour, and the rasterizer stores depth by
// itself.
const char* const ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Rectangles are in pixels with y going up from the bottom of the screen. On an 800 by 600 screen,
// the far corner of a rectangle at (100, 50) sized 200 by 40 is (300, 90), which becomes (-0.25,
// -0.7) in clip space. The v coordinate is mixed from bottom to top because a_uv holds the
// top-left corner first.
const char* const UiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_corner;  // 0..1, origin bottom-left
layout(location = 1) in vec4 a_rect;
layout(location = 2) in vec4 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_glyph;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_glyph;
void main() {
    vec2 p = a_rect.xy + a_corner * a_rect.zw;
    v_uv = vec2(mix(a_uv.x, a_uv.z, a_corner.x), mix(a_uv.w, a_uv.y, a_corner.y));
    v_color = a_color;
    v_glyph = a_glyph;
    gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage that scales the alpha. Quads that are not glyphs
// take full coverage, so one program and one draw call serve both kinds.
const char* const UiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_glyph;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    float coverage = v_glyph > 0.5 ? texture(u_atlas, v_uv).r : 1.0;
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

}  // namespace

// GL ignores the name 0, so this also works after an Init that stopped early. The programs and the
// error log are members and go after this body, so the context must stay current until the whole
// object is gone.
GlRenderer::~GlRenderer() {
    for (auto* set : {&_meshes, &_shadowMeshes}) {
        for (GpuMesh& m : *set) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteFramebuffers(1, &_shadowFbo);
    glDeleteTextures(1, &_shadowMap);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiCorners);
    glDeleteBuffers(1, &_uiInstances);
    glDeleteTextures(1, &_atlas);
}

// A program that fails to build ends this before any buffer or texture is made, while an
// incomplete shadow framebuffer only costs the shadows.
bool GlRenderer::Init(bool desktop) {
    _desktop = desktop;
#ifndef NDEBUG
    _errors.Start();
#endif
    if (!_scene.Build("scene", SceneVertex, SceneFragment, desktop) ||
        !_shadow.Build("shadow", ShadowVertex, ShadowFragment, desktop) ||
        !_ui.Build("interface", UiVertex, UiFragment, desktop)) {
        return false;
    }
    // Locations are fixed once a program is linked, so they are looked up here and not per frame.
    // A name the driver dropped gives -1, which glUniform calls ignore.
    _uViewProj = _scene.Uniform("u_viewProj");
    _uLightViewProjScene = _scene.Uniform("u_lightViewProj");
    _uSunDir = _scene.Uniform("u_sunDir");
    _uSunColor = _scene.Uniform("u_sunColor");
    _uAmbient = _scene.Uniform("u_ambient");
    _uShading = _scene.Uniform("u_shading");
    _uShadowOn = _scene.Uniform("u_shadowOn");
    _uShadowMap = _scene.Uniform("u_shadowMap");
    _uLightViewProj = _shadow.Uniform("u_lightViewProj");
    _uScreen = _ui.Uniform("u_screen");
    _uAtlas = _ui.Uniform("u_atlas");

    glGenBuffers(1, &_instanceBuffer);
    for (int kind = 0; kind < Mesh::KindCount; ++kind) {
        const auto k = static_cast<PrimitiveKind>(kind);
        // Both arrays are indexed by the primitive kind, which is how a batch's mesh value finds
        // its shape in either pass. They have six slots, so KindCount must not exceed that.
        _meshes[static_cast<std::size_t>(kind)] = MakeMesh(Mesh::Get(k));
        _shadowMeshes[static_cast<std::size_t>(kind)] = MakeMesh(Mesh::ShadowCaster(k));
    }

    // The shadow map: depth only, compared in the sampler (filtered comparisons soften edges).
    const int size = RenderRegistry::ShadowMapSize;
    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs this mode; without it the lookup's result is undefined. With
    // GL_LEQUAL a point counts as lit when it is no farther from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, desktop GL 3.3 calls the framebuffer incomplete unless drawing
    // and reading are both set to none.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &_shadowFbo);
        // Draw tests this name for zero before it runs the shadow pass.
        _shadowFbo = 0;  // drawn without shadows
    }

    // The interface: one unit square, stretched per quad by instance attributes.
    const float corners[] = {0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f};
    // The corners are in triangle strip order: bottom left, bottom right, top left, top right.
    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _uiCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &_uiInstances);
    glBindBuffer(GL_ARRAY_BUFFER, _uiInstances);
    const auto stride = static_cast<GLsizei>(sizeof(UiInstance));
    const GLint sizes[] = {4, 4, 4, 1};
    const std::size_t offsets[] = {offsetof(UiInstance, rect), offsetof(UiInstance, uv),
                                   offsetof(UiInstance, color), offsetof(UiInstance, glyph)};
    // Slots 1 to 4 must match UiVertex and the fields of UiInstance. The divisor of 1 moves them
    // on once per quad, while slot 0 moves on per corner. Each pointer remembers the buffer bound
    // now, so UiPass may give that buffer new storage without setting them again.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsets[i]));
        glVertexAttribDivisor(1 + i, 1);
    }
    glBindVertexArray(0);

    // The glyph atlas must stay a texture this device can hold.
    GLint maxTextureSize = GlyphAtlas::DefaultMaxHeight;
    // If the query fails, GL leaves the variable alone and the default limit stands.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    GlyphAtlas::Shared().SetDeviceLimit(maxTextureSize);
    glGenTextures(1, &_atlas);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // One empty texel keeps the texture usable until UiPass uploads a real atlas.
    const std::uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL keeps an error flag until it is read, so one failed call anywhere above is enough to give
    // false here.
    return glGetError() == GL_NO_ERROR;
}

// Copies one shape into static buffers and records its layout in a vertex array. The caller owns
// the names returned; the destructor deletes them.
GlRenderer::GpuMesh GlRenderer::MakeMesh(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(PositionSlot);
    glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(NormalSlot);
    glVertexAttribPointer(NormalSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &g.indices);
    // The index buffer binding is part of the vertex array, so it has to be made while that array
    // is bound and must not be undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint16_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    // The instance attributes read the shared instance buffer; PointInstances aims them.
    for (GLuint i = 0; i < 5; ++i) {
        // Slots 2 to 5 take the four columns of the matrix and slot 6 the colour. They are enabled
        // without a pointer, so PointInstances has to run before a draw with this vertex array.
        glEnableVertexAttribArray(ModelSlot + i);
        glVertexAttribDivisor(ModelSlot + i, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Uploads every instance of the list at once, for both passes to read. It must come before them in
// the frame, since it replaces the buffer's contents.
void GlRenderer::UploadInstances(const DrawList& list) {
    const auto instances = list.Instances();
    const std::size_t bytes = instances.size_bytes();
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    if (bytes > _instanceCapacity) {
        // Half as much again is reserved: 1000 bytes make room for 1500, so a later list of 1400
        // fits without growing. Capacity never shrinks.
        _instanceCapacity = bytes + bytes / 2;
    }
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }
}

// Changes the vertex array that is bound at the time, so the mesh's own must be bound first, as
// DrawBatch does.
void GlRenderer::PointInstances(std::uint32_t first) {
    // No base-instance draws in GL 3.3 or ES 3.0: aim the attributes at the batch instead.
    const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
    const std::size_t base = first * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint c = 0; c < 4; ++c) {
        // A matrix attribute takes one slot per column, and a vec4 is 16 bytes, so the columns lie
        // 0, 16, 32 and 48 bytes into the matrix.
        glVertexAttribPointer(ModelSlot + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(DrawInstance, world) +
                                                            c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(ColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(DrawInstance, color)));
}

void GlRenderer::DrawBatch(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count) {
    glBindVertexArray(mesh.vao);
    PointInstances(first);
    // The null pointer means the start of the index buffer held by the vertex array, not client
    // memory.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++_stats.drawCalls;
}

// The window is cleared even when there is no camera or nothing to draw, so an empty frame shows
// the clear colour, and the interface can still appear over it.
void GlRenderer::Draw(const DrawList& list, const UiDrawList* ui, int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    _stats.drawCalls = 0;
    _stats.instances = 0;

    const CameraView& camera = list.Camera();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Clearing obeys the scissor test and the depth mask, so both are reset first; with depth
    // writes off, last frame's depths would survive.
    glDepthMask(GL_TRUE);
    glClearColor(camera.clear.r, camera.clear.g, camera.clear.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera.present && !list.Batches().empty()) {
        UploadInstances(list);
        const bool shadows = list.Sun().shadows && _shadowFbo != 0;
        if (shadows) {
            ShadowPass(list);
            _errors.Check("shadow");
            // The shadow pass leaves its own framebuffer and viewport set, and the scene would
            // otherwise be drawn into the shadow map.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
        }
        ScenePass(list, shadows);
        _errors.Check("scene");
    }
    if (ui != nullptr && !ui->quads.empty()) {
        UiPass(*ui, width, height);
        _errors.Check("interface");
    }
    glBindVertexArray(0);
    _stats.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Fills the shadow map with the casters' depths as seen from the sun. It relies on Draw having
// turned depth writes on, both for the clear and for the draws.
void GlRenderer::ShadowPass(const DrawList& list) {
    const int size = RenderRegistry::ShadowMapSize;
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The faces turned away from the sun: half the triangles, and the lit surfaces never
    // shadow themselves. (Single-sided quads and planes cast nothing from above.)
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);  // the light's view is not mirrored
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more so on steep faces, to hide the limited
    // precision of the map.
    glPolygonOffset(1.5f, 2.f);
    _shadow.Use();
    glUniformMatrix4fv(_uLightViewProj, 1, GL_FALSE,
                       glm::value_ptr(list.Sun().shadowViewProjection));
    for (const Host::DrawBatch& b : list.Batches()) {
        // Casters have a range of their own in the instance buffer, apart from the one the camera
        // sees. Translucent batches cast no shadow.
        if (!b.translucent && b.shadowCount > 0) {
            DrawBatch(_shadowMeshes[static_cast<std::size_t>(b.mesh)], b.shadowFirst,
                      b.shadowCount);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void GlRenderer::ScenePass(const DrawList& list, bool shadows) {
    const CameraView& camera = list.Camera();
    const SunView& sun = list.Sun();
    // Vectors are columns, so the view applies first and the projection second.
    const Mat4 viewProj = camera.projection * camera.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The camera's view mirrors Z (it looks down +Z with X to the right), so faces wound
    // counter-clockwise from outside show clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    _scene.Use();
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(_uLightViewProjScene, 1, GL_FALSE, glm::value_ptr(sun.shadowViewProjection));
    glUniform3fv(_uSunDir, 1, glm::value_ptr(sun.direction));
    glUniform3fv(_uSunColor, 1, glm::value_ptr(sun.color));
    glUniform3fv(_uAmbient, 1, glm::value_ptr(sun.ambient));
    glUniform1f(_uShadowOn, shadows ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0);
    // Bound even when shadows are off; u_shadowOn is what keeps the shader from using the map
    // then.
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glUniform1i(_uShadowMap, 0);

    // Matches none of the shader's modes, so the first batch sets the uniform whatever its shading
    // is.
    int shading = -1;
    bool blending = false;
    for (const Host::DrawBatch& b : list.Batches()) {
        // Blending is switched on here but never off inside the loop, so the list must hold its
        // opaque batches before the translucent ones.
        if (b.translucent != blending) {
            blending = b.translucent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Translucent surfaces are still tested against the opaque depths but store none,
                // so they cannot hide one another.
                glDepthMask(GL_FALSE);
            }
        }
        if (static_cast<int>(b.shading) != shading) {
            shading = static_cast<int>(b.shading);
            glUniform1i(_uShading, shading);
        }
        if (b.count == 0) {
            continue;  // casters outside the view only
        }
        DrawBatch(_meshes[static_cast<std::size_t>(b.mesh)], b.first, b.count);
        _stats.instances += static_cast<int>(b.count);
    }
    glDisable(GL_BLEND);
    // Later passes and the next frame's clear expect depth writes to be on.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

// Flattens the quads into UiInstance records, refreshes the atlas texture if needed, and draws
// everything in one call. Quads keep their order, so later ones cover earlier ones. The viewport
// must already be that of the window.
void GlRenderer::UiPass(const UiDrawList& ui, int width, int height) {
    _uiScratch.resize(ui.quads.size());
    for (std::size_t i = 0; i < ui.quads.size(); ++i) {
        const UiQuad& q = ui.quads[i];
        _uiScratch[i] = {{q.rect.x, q.rect.y, q.rect.width, q.rect.height},
                         {q.uvTopLeft.x, q.uvTopLeft.y, q.uvBottomRight.x, q.uvBottomRight.y},
                         {q.color.r, q.color.g, q.color.b, q.color.a},
                         q.kind == UiQuadKind::Glyph ? 1.f : 0.f};
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // An atlas that is absent or has no size leaves the texture as it was. Otherwise the image's
    // address and version together tell whether the texture is out of date.
    if (ui.atlas != nullptr && ui.atlas->width > 0 && ui.atlas->height > 0 &&
        (ui.atlas != _atlasSource || ui.atlas->version != _atlasVersion)) {
        const UiAtlasImage& a = *ui.atlas;
        // Rows are tightly packed single bytes. Under GL's default alignment of 4, a row 5 pixels
        // wide would be read as 8 bytes and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Versions are compared only within one image of unchanged size; then a partial upload is
        // enough. Its data starts at the first changed row, so row 10 of an atlas 512 wide begins
        // at byte 5120.
        if (&a != _atlasSource || a.width != _atlasWidth || a.height != _atlasHeight) {
            // A new image or a new size: the texture is made again, all of it uploaded.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         a.pixels.data());
        } else if (const UiAtlasImage::Rows rows = a.ChangedSince(_atlasVersion); rows.count > 0) {
            // Only the rows new glyphs were written to.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, a.width, rows.count, GL_RED,
                            GL_UNSIGNED_BYTE,
                            a.pixels.data() + static_cast<std::size_t>(rows.first) * a.width);
        }
        _atlasSource = &a;
        _atlasVersion = a.version;
        _atlasWidth = a.width;
        _atlasHeight = a.height;
    }

    const std::size_t bytes = _uiScratch.size() * sizeof(UiInstance);
    glBindBuffer(GL_ARRAY_BUFFER, _uiInstances);
    if (bytes > _uiCapacity) {
        _uiCapacity = bytes + bytes / 2;
    }
    // Fresh storage each frame, as in UploadInstances, so the driver need not wait for draws still
    // reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _uiScratch.data());

    // The interface is flat and lies over the scene, so neither depth nor winding may discard a
    // quad.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets a source factor of one so that the window stays opaque: 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _ui.Use();
    glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uAtlas, 0);
    glBindVertexArray(_uiVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_uiScratch.size()));
    ++_stats.drawCalls;
    glDisable(GL_BLEND);
}

}  // namespace VellmoorApp::Host
