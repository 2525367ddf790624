#pragma once
// Starting the outside MP3 encoder on a finished recording. Windows only.

#include <string>

namespace wave {

// Waits 200 ms while still handling window messages, so the file system has let go of the
// recording, then asks the shell to open the encoder with a hidden window. Does not wait for it and
// does not check the outcome: a failing encoder only means there is no MP3.
void StartEncoder(const std::string& encoderPath, const std::string& parameters);

}  // namespace wave
