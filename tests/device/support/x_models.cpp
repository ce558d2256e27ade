/*
 * Builds text X files for model tests by nesting strings: a material goes into a square, and a
 * square with skin weights goes into a puppet. The result is written below the game's mesh folder.
 */
#include "device/support/x_models.h"

#include "platform/os/format.h"
#include "platform/os/path.h"
#include "platform/support/x_forms.h"
#include "support/sandbox.h"

namespace test {

std::u16string write_model(std::string_view name, std::string_view body) {
    // The declarations go in front of the body, so that its Transform and Events objects come
    // after the templates they use.
    const std::string templates = R"(
template Transform { <DC2BED6E-02A4-41C5-98E9-A38269DE0459> Vector scale; Vector degrees; Vector translation; }
template Event { DWORD tick; DWORD kind; DWORD parameter; }
template Events { <46787183-A277-4CCB-B4FB-FA4ECA5676F6> STRING set; DWORD mode; DWORD n; array Event events[n]; }
)";
    const std::filesystem::path path = game_folder() / "mesh" / name;
    write_file(path, x_text(templates + std::string(body)));
    return os::from_native_path(path.string());
}

std::string x_material(std::string_view name, std::string_view color, std::string_view texture) {
    const std::string child = texture.empty() ? "" : os::format("TextureFilename { \"%s\"; }", texture);
    return os::format("Material %s { %s;1;; 0; 0;0;0;; 0;0;0;; %s }\n", name, color, child);
}

std::string x_square(std::string_view material, std::string_view children) {
    return os::format(R"(Mesh Square { 4; -1;1;0;, 1;1;0;, 1;-1;0;, -1;-1;0;; 1; 4;0,1,2,3;;
        MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
        MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
        MeshMaterialList { 1; 1; 0;; %s } %s })",
                      material, children);
}

std::string x_puppet() {
    // The weights follow the square's point order: points 0 and 1, the top edge, belong wholly to
    // Head, and 2 and 3 to Body. The offset matrices are identities.
    const std::string square = x_square(x_material("", "1;1;1"), R"(
        SkinWeights { "Head"; 2; 0, 1; 1, 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
        SkinWeights { "Body"; 2; 2, 3; 1, 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; })");
    // Key type 2 holds positions. Ticks 0 and 30 at 30 ticks a second make one second.
    return "Frame Body { Frame Head { } " + square + R"( }
        AnimTicksPerSecond { 30; }
        AnimationSet Slide { Animation { {Head} AnimationKey { 2; 2; 0;3;0,0,0;;, 30;3;30,0,0;;; } } }
        AnimationSet Rise { Animation { {Head} AnimationKey { 2; 2; 0;3;0,8,0;;, 30;3;0,8,0;;; } } }
        )";
}

} // namespace test
