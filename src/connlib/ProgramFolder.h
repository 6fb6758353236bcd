#pragma once

#include <QString>

namespace quorlink {

// The folder that holds the programs and libquorlink.so: the library and the
// updater build their paths on it.
QString programFolder();

}  // namespace quorlink
