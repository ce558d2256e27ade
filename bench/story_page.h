#pragma once

// A story page as the story benchmarks draw it: four full-screen layers of one picture and a message window with
// three full lines of text, typed out and shown.
namespace bench {

inline constexpr int story_text_rows = 3;
inline constexpr int story_text_columns = 28;

/// How the four layers hold their picture, to match what their plain twin draws.
enum class story_layers_t {
    /// Each layer loads the file into a texture of its own, as a layer loaded from a file always does: four textures,
    /// as "layers/bare" draws.
    own_copies,
    /// The first layer loads the file and the others show it through the layer copy command, which shares the first
    /// one's texture: one texture drawn four times, as "story_frame/bare" draws.
    one_picture,
};

void show_story_layers(story_layers_t layers);
void show_full_story_page();

} // namespace bench
