#pragma once

/// Lets the input's clock run on and polls the devices. A press of the pad's tenth button asks for the system menu.
/// Does nothing while there is no input holder.
void poll_frame_input(double seconds);
