// The two maintenance commands that are the write of one command item through the system data
// manager: the DISA outgoing message clear (program 599) and the voice message card initialise
// (program 808). Neither shows a message; the caller reports, and takes the manager's last error
// whatever the result.
#pragma once

// 1 written, 0 failed (the manager's last error may be set), -1 communication failure.
int SendDisaOgmClear();
int SendBVCardInitialize();
