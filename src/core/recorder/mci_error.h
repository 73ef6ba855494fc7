#pragma once
// Result codes of the command-string interface, numbered as the platform's multimedia
// interface numbers them (0 = success).

#include <QtGlobal>

namespace lirra {

enum class MciError : quint32 {
    None = 0,
    UnrecognizedKeyword = 259,
    UnrecognizedCommand = 261,
    InvalidDeviceName = 263,
    MissingCommandString = 267,
    MissingStringArgument = 269,
    BadInteger = 270,
    MissingParameter = 273,
    UnsupportedFunction = 274,
    FileNotFound = 275,
    DeviceNotReady = 276,
    OutOfRange = 282,
    FileNotSaved = 286,
    DuplicateAlias = 289,
    MissingDeviceName = 292,
    InvalidFile = 296,
};

} // namespace lirra
