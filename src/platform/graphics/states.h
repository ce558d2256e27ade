#pragma once

#include <cstdint>

// The names and numbers of the device's states. Content files store the numbers, so they never change.
// A comment gives the value that a new or reset device has, where that is not 0.

enum D3DRENDERSTATETYPE : std::uint32_t {
    D3DRS_ZENABLE = 7,       ///< on when the device has a depth buffer
    D3DRS_SHADEMODE = 9,     ///< D3DSHADE_GOURAUD
    D3DRS_ZWRITEENABLE = 14, ///< on
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,     ///< D3DBLEND_ONE
    D3DRS_DESTBLEND = 20,    ///< D3DBLEND_ZERO
    D3DRS_CULLMODE = 22,     ///< D3DCULL_CCW
    D3DRS_ZFUNC = 23,        ///< D3DCMP_LESSEQUAL
    D3DRS_ALPHAREF = 24,     ///< only the low byte counts
    D3DRS_ALPHAFUNC = 25,    ///< D3DCMP_ALWAYS
    D3DRS_DITHERENABLE = 26, ///< changes nothing: every target has eight bits a channel or more
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35, ///< fog for each pixel; it wins over the vertex mode
    D3DRS_FOGSTART = 36,     ///< float
    D3DRS_FOGEND = 37,       ///< float, 1
    D3DRS_FOGDENSITY = 38,   ///< float, 1
    D3DRS_RANGEFOGENABLE = 48,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILFAIL = 53,  ///< D3DSTENCILOP_KEEP
    D3DRS_STENCILZFAIL = 54, ///< D3DSTENCILOP_KEEP
    D3DRS_STENCILPASS = 55,  ///< D3DSTENCILOP_KEEP
    D3DRS_STENCILFUNC = 56,  ///< D3DCMP_ALWAYS
    D3DRS_STENCILREF = 57,
    D3DRS_STENCILMASK = 58,      ///< all bits
    D3DRS_STENCILWRITEMASK = 59, ///< all bits
    D3DRS_TEXTUREFACTOR = 60,    ///< opaque white
    D3DRS_LIGHTING = 137,        ///< on
    D3DRS_AMBIENT = 139,
    D3DRS_FOGVERTEXMODE = 140, ///< without either mode the fog factor is the vertex's specular alpha
    D3DRS_COLORVERTEX = 141,   ///< on: vertex colours take the place of the material's diffuse and specular
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_CLIPPLANEENABLE = 152,  ///< bit 0
    D3DRS_COLORWRITEENABLE = 168, ///< all of red 1, green 2, blue 4 and alpha 8
    D3DRS_BLENDOP = 171,          ///< D3DBLENDOP_ADD
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_SLOPESCALEDEPTHBIAS = 175, ///< float
    D3DRS_DEPTHBIAS = 195,           ///< float, added to the depth from 0 to 1
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,  ///< D3DBLEND_ONE
    D3DRS_DESTBLENDALPHA = 208, ///< D3DBLEND_ZERO
    D3DRS_BLENDOPALPHA = 209,   ///< D3DBLENDOP_ADD
};

enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {
    D3DTSS_COLOROP = 1,        ///< D3DTOP_MODULATE on stage 0, else D3DTOP_DISABLE, which ends the chain
    D3DTSS_COLORARG1 = 2,      ///< D3DTA_TEXTURE
    D3DTSS_COLORARG2 = 3,      ///< D3DTA_CURRENT
    D3DTSS_ALPHAOP = 4,        ///< D3DTOP_SELECTARG1 on stage 0, else D3DTOP_DISABLE
    D3DTSS_ALPHAARG1 = 5,      ///< D3DTA_TEXTURE
    D3DTSS_ALPHAARG2 = 6,      ///< D3DTA_CURRENT
    D3DTSS_TEXCOORDINDEX = 11, ///< the stage's own number
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_RESULTARG = 28, ///< D3DTA_CURRENT
    D3DTSS_CONSTANT = 32,
};

enum D3DSAMPLERSTATETYPE : std::uint32_t {
    D3DSAMP_ADDRESSU = 1, ///< D3DTADDRESS_WRAP
    D3DSAMP_ADDRESSV = 2, ///< D3DTADDRESS_WRAP
    D3DSAMP_ADDRESSW = 3, ///< D3DTADDRESS_WRAP
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5, ///< D3DTEXF_POINT
    D3DSAMP_MINFILTER = 6, ///< D3DTEXF_POINT
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,  ///< float
    D3DSAMP_MAXMIPLEVEL = 9,    ///< the most detailed level to use
    D3DSAMP_MAXANISOTROPY = 10, ///< 1
};

/// Each starts as the identity.
enum D3DTRANSFORMSTATETYPE : std::uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_WORLD = 256,
};

enum D3DBLEND : std::uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

enum D3DBLENDOP : std::uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

enum D3DCMPFUNC : std::uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DSTENCILOP : std::uint32_t {
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_ZERO = 2,
    D3DSTENCILOP_REPLACE = 3,
    D3DSTENCILOP_INCRSAT = 4,
    D3DSTENCILOP_DECRSAT = 5,
    D3DSTENCILOP_INVERT = 6,
    D3DSTENCILOP_INCR = 7,
    D3DSTENCILOP_DECR = 8,
};

/// Which triangles are left out, by the way their corners turn on the screen.
enum D3DCULL : std::uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DSHADEMODE : std::uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };

enum D3DFOGMODE : std::uint32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };

/// An operation that reads the texture of a stage that has none passes the current value on.
enum D3DTEXTUREOP : std::uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDCURRENTALPHA = 16,
};

enum D3DTEXTUREARG : std::uint32_t {
    D3DTA_DIFFUSE = 0,
    D3DTA_CURRENT = 1,
    D3DTA_TEXTURE = 2,
    D3DTA_TFACTOR = 3,
    D3DTA_SPECULAR = 4,
    D3DTA_TEMP = 5,
    D3DTA_CONSTANT = 6,
};

/// With D3DTTFF_COUNT2 the stage samples at (u, v, 1, 0) times its transform. Pre-transformed vertices ignore it.
enum D3DTEXTURETRANSFORMFLAGS : std::uint32_t { D3DTTFF_DISABLE = 0, D3DTTFF_COUNT2 = 2 };

enum D3DTEXTUREADDRESS : std::uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};

enum D3DTEXTUREFILTERTYPE : std::uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DPRIMITIVETYPE : std::uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

inline constexpr std::uint32_t D3DCLEAR_TARGET = 1;
inline constexpr std::uint32_t D3DCLEAR_ZBUFFER = 2;
inline constexpr std::uint32_t D3DCLEAR_STENCIL = 4;

namespace gfx {

/// Texture stages, each with a sampler and a texture transform.
inline constexpr unsigned stage_count = 3;
inline constexpr unsigned light_count = 8;

} // namespace gfx
