#pragma once

/// What a run that was stopped on the way, or whose disk failed, has left in the save folder.
namespace velmora::data {

/// For the start of the program, before the slot list is read: copies and swaps are finished or undone as their
/// journals say, a game that only a work file holds goes to a free user slot, and work files, temporary files and
/// pictures without a save go. Whatever cannot be settled now stays for the next start, and the log says so.
void recover_save_folder();

} // namespace velmora::data
