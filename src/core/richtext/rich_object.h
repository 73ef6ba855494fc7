#pragma once
// An embedded object inside rich text (an attached file, or any object another program embedded).

#include <QByteArray>
#include <QString>

namespace lirra {

struct RichObject {
    // The whole "{\object ...}" group as it was read; written back unchanged so that objects this
    // program does not understand survive. Empty for an object made here from a file.
    QString sourceRtf;
    QString className;   // the object's class ("Package" for an attached file)
    QString fileName;    // the attached file's name, when the object is a file package
    QByteArray fileData; // the attached file's bytes, when the object is a file package
    int widthTwips = 0;
    int heightTwips = 0;

    friend bool operator==(const RichObject &, const RichObject &) = default;
};

} // namespace lirra
