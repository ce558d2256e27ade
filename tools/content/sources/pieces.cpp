/*
 * Turns a JSON source of materials and boxes into the text of X files and of the material texts
 * beside them. Both entry points take the same path: read_materials collects what the source
 * defines, then used_materials checks a mesh's boxes and picks the materials they name. For the
 * meshes, add_box appends the vertices of a box while a parallel list records the material of each
 * face, and mesh_text writes both out. Vertices come in fours, one four to a face, and face
 * numbers are derived from that.
 */
#include "content/sources/pieces.h"

#include "platform/os/format.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace content {
namespace {

struct material_t {
    // Entries that the source does not give stay at 1, so [0.5, 0.5] becomes 0.5, 0.5, 1, 1.
    std::array<double, 4> color{1, 1, 1, 1};
    std::string texture;
    double repeat = 0.2;
    std::string directives;
};

// A corner of one face. Faces do not share corners, since each has its own normal and texture
// axes.
struct vertex_t {
    std::array<double, 3> position;
    std::array<double, 3> normal;
    std::array<double, 2> uv;
};

// Fixed notation with four decimals: 2.5 becomes 2.5000, and a tiny value becomes zero rather than
// a text with an exponent.
std::string number(double value) {
    return os::format("%.4f", value);
}

/// The five faces of a box that can be seen: top and four sides, each four corners counter-clockwise seen from
/// outside in a left-handed frame.
void add_box(std::vector<vertex_t>& vertices, const std::array<double, 6>& box, double repeat) {
    // The corners are used as given: y1 is taken for the top, and normals and winding are right
    // only when x1, y1 and z1 are the larger values.
    const auto [x0, y0, z0, x1, y1, z1] = box;
    const auto face = [&](std::array<std::array<double, 3>, 4> corners, std::array<double, 3> normal, int u_axis,
                          int v_axis) {
        for (const auto& c : corners) {
            // Texture coordinates come from the position, so the pattern runs on across boxes that
            // adjoin in one plane and share a repeat. With 0.2, a top corner at x = 2.5, z = -2.5
            // gets u = 0.5 and v = 0.5.
            vertices.push_back(
                {c,
                 normal,
                 {c[static_cast<std::size_t>(u_axis)] * repeat, -c[static_cast<std::size_t>(v_axis)] * repeat}});
        }
    };
    face({{{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}}, {0, 1, 0}, 0, 2);  // top
    face({{{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}}, {0, 0, -1}, 0, 1); // toward -z
    face({{{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}}}, {0, 0, 1}, 0, 1);  // toward +z
    face({{{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}}}, {-1, 0, 0}, 2, 1); // toward -x
    face({{{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}}}, {1, 0, 0}, 2, 1);  // toward +x
}

// Writes one Mesh block. Expects four vertices and one entry of face_materials for each face, and
// each of those names to be present in used.
std::string mesh_text(const std::string& name, const std::vector<vertex_t>& vertices,
                      const std::vector<std::string>& face_materials, const std::map<std::string, material_t>& used) {
    const std::size_t faces = vertices.size() / 4;
    std::string text = "Mesh " + name + " { " + std::to_string(vertices.size()) + ";";
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& p = vertices[i].position;
        text +=
            " " + number(p[0]) + ";" + number(p[1]) + ";" + number(p[2]) + ";" + (i + 1 < vertices.size() ? "," : ";");
    }
    // Face f owns the vertices 4f to 4f + 3, so the second face reads 4;4,5,6,7;. The last entry
    // of a list ends in a semicolon, the others in a comma.
    text += " " + std::to_string(faces) + ";";
    for (std::size_t f = 0; f < faces; ++f) {
        text += os::format(" 4;%d,%d,%d,%d;", static_cast<int>(4 * f), static_cast<int>(4 * f + 1),
                           static_cast<int>(4 * f + 2), static_cast<int>(4 * f + 3)) +
                (f + 1 < faces ? "," : ";");
    }
    // One normal is written for each face, taken from its first vertex, because add_box gives all
    // four corners the same one.
    text += "\nMeshNormals { " + std::to_string(faces) + ";";
    for (std::size_t f = 0; f < faces; ++f) {
        const auto& n = vertices[4 * f].normal;
        text += " " + number(n[0]) + ";" + number(n[1]) + ";" + number(n[2]) + ";" + (f + 1 < faces ? "," : ";");
    }
    // This second list ties corners to normals. The corners of face 2 all name normal 2, as
    // 4;2,2,2,2;, which keeps the edges of a box hard.
    text += " " + std::to_string(faces) + ";";
    for (std::size_t f = 0; f < faces; ++f) {
        text += os::format(" 4;%d,%d,%d,%d;", static_cast<int>(f), static_cast<int>(f), static_cast<int>(f),
                           static_cast<int>(f)) +
                (f + 1 < faces ? "," : ";");
    }
    text += " }\nMeshTextureCoords { " + std::to_string(vertices.size()) + ";";
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        text += " " + number(vertices[i].uv[0]) + ";" + number(vertices[i].uv[1]) + ";" +
                (i + 1 < vertices.size() ? "," : ";");
    }
    // A face refers to its material by position. The map iterates in name order both here and
    // where the Material blocks are written below, which keeps the positions in step: with slate
    // and stone used, stone is 1.
    std::vector<std::string> order;
    for (const auto& [material, unused] : used) {
        order.push_back(material);
    }
    text += " }\nMeshMaterialList { " + std::to_string(order.size()) + "; " + std::to_string(faces) + ";";
    for (std::size_t f = 0; f < faces; ++f) {
        const auto index = std::ranges::find(order, face_materials[f]) - order.begin();
        text += " " + std::to_string(index) + (f + 1 < faces ? "," : ";");
    }
    for (const auto& [material_name, material] : used) {
        const auto& c = material.color;
        text += " Material " + material_name + " { " + number(c[0]) + ";" + number(c[1]) + ";" + number(c[2]) + ";" +
                number(c[3]) + ";; 0.0; 0.000;0.000;0.000;; 0.000;0.000;0.000;;";
        if (!material.texture.empty()) {
            text += " TextureFilename { \"" + material.texture + "\"; }";
        }
        text += " }";
    }
    text += " }\n}\n";
    return text;
}

std::map<std::string, material_t> read_materials(const json_t& source) {
    std::map<std::string, material_t> materials;
    for (const auto& [name, value] : source["materials"].members()) {
        material_t& material = materials[name];
        const std::vector<json_t> color = value["color"].list();
        for (std::size_t i = 0; i < color.size() && i < 4; ++i) {
            material.color[i] = color[i].number();
        }
        material.texture = value["texture"].text();
        // The fallback has to be repeated here, as the assignment would otherwise replace the
        // default of 0.2 by 0.
        material.repeat = value["repeat"].number(0.2);
        material.directives = value["directives"].text();
    }
    return materials;
}

/// The names of the materials that the mesh's boxes use, each once, in the order of the X file's material list.
std::map<std::string, material_t> used_materials(const std::string& name, const json_t& boxes,
                                                 const std::map<std::string, material_t>& materials) {
    // Keyed by name, so a material that several boxes use goes in once; insert leaves an existing
    // entry alone.
    std::map<std::string, material_t> used;
    for (const json_t& box : boxes.list()) {
        const std::vector<json_t> parts = box.list();
        // build_box_meshes reads parts[0] to parts[6] without a check of its own and relies on
        // this one.
        if (parts.size() != 7) {
            throw std::runtime_error("a box of \"" + name + "\" is not a material and six numbers");
        }
        const std::string material = parts[0].text();
        const auto found = materials.find(material);
        if (found == materials.end()) {
            throw std::runtime_error("\"" + name + "\" uses the unknown material \"" + material + "\"");
        }
        used.insert(*found);
    }
    return used;
}

} // namespace

std::vector<std::pair<std::string, std::string>> build_box_meshes(const json_t& source) {
    const std::map<std::string, material_t> materials = read_materials(source);
    std::vector<std::pair<std::string, std::string>> meshes;
    for (const auto& [name, boxes] : source["meshes"].members()) {
        const std::map<std::string, material_t> used = used_materials(name, boxes, materials);
        std::vector<vertex_t> vertices;
        std::vector<std::string> face_materials;
        for (const json_t& box : boxes.list()) {
            const std::vector<json_t> parts = box.list();
            const std::string material = parts[0].text();
            std::array<double, 6> corners{};
            for (std::size_t i = 0; i < 6; ++i) {
                corners[i] = parts[i + 1].number();
            }
            // The lookup cannot miss, since used_materials has gone through the same boxes and
            // thrown on an unknown name.
            add_box(vertices, corners, used.at(material).repeat);
            // Must match the number of faces that add_box appends. The second box thus owns faces
            // 5 to 9 and vertices 20 to 39.
            face_materials.insert(face_materials.end(), 5, material);
        }
        meshes.emplace_back(name, "xof 0303txt 0032\nFrame Root {\n" + mesh_text(name, vertices, face_materials, used) +
                                      "}\n");
    }
    return meshes;
}

std::vector<std::pair<std::string, std::string>> build_box_material_texts(const json_t& source) {
    const std::map<std::string, material_t> materials = read_materials(source);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [name, boxes] : source["meshes"].members()) {
        std::string text;
        for (const auto& [material_name, material] : used_materials(name, boxes, materials)) {
            if (!material.directives.empty()) {
                // A material stone with the directives @trans gives the line "@material stone
                // @trans". A mesh left without lines gets no entry below.
                text += "@material " + material_name + " " + material.directives + "\n";
            }
        }
        if (!text.empty()) {
            texts.emplace_back(name, std::move(text));
        }
    }
    return texts;
}

} // namespace content
