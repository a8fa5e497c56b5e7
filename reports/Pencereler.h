#pragma once
// Registers this folder's windows with the frame.
void RaporPencereleriniKaydet();
