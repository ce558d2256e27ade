#pragma once

#include <string_view>

namespace xfile {

/// The templates that a file may use without declaring them, as far as the readers here look into them.
/// They are known by name. Objects of other undeclared templates are kept without their data.
inline constexpr std::string_view standard_templates = R"(
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT cells[16]; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template ColorRGBA { ColorRGB color; FLOAT alpha; }

template Frame { [...] }
template FrameTransformMatrix { Matrix4x4 transform; }

template Material { ColorRGBA diffuse; FLOAT power; ColorRGB specular; ColorRGB emissive; [...] }
template TextureFilename { STRING file; }

template MeshFace { DWORD count; array DWORD corners[count]; }
template Mesh { DWORD points; array Vector positions[points]; DWORD count; array MeshFace faces[count]; [...] }
template MeshNormals { DWORD points; array Vector normals[points]; DWORD count; array MeshFace faces[count]; }
template MeshTextureCoords { DWORD count; array Coords2d coordinates[count]; }
template IndexedColor { DWORD point; ColorRGBA color; }
template MeshVertexColors { DWORD count; array IndexedColor colors[count]; }
template MeshMaterialList { DWORD materials; DWORD count; array DWORD face_materials[count]; [Material] }
template VertexElement { DWORD type; DWORD method; DWORD usage; DWORD usage_index; }
template DeclData { DWORD count; array VertexElement elements[count]; DWORD size; array DWORD words[size]; }
template SkinWeights {
    STRING bone; DWORD count; array DWORD points[count]; array FLOAT weights[count]; Matrix4x4 offset;
}

template AnimTicksPerSecond { DWORD ticks; }
template FloatKeys { DWORD count; array FLOAT values[count]; }
template TimedFloatKeys { DWORD tick; FloatKeys value; }
template AnimationKey { DWORD kind; DWORD count; array TimedFloatKeys keys[count]; }
template Animation { [...] }
template AnimationSet { [Animation] }
)";

} // namespace xfile
