/*
 * Handles the lrt subcommands on text libraries. new writes the template to a path that must not
 * exist yet, dump streams a library's content as JSON, and copy loads one file and saves it under
 * another path. runLrt picks the verb by its name and the argument count; dump and copy share
 * loadOrComplain.
 */
#include "json_writer.h"
#include "tool_commands.h"

#include "core/repeater/text_library.h"

#include <QFileInfo>

namespace lirra::tool {

namespace {

int lrtNew(const QString &path)
{
    // Refusing an existing path keeps new from replacing a library.
    if (QFileInfo::exists(path)) {
        printError(QStringLiteral("%1: file already exists, not overwritten\n").arg(path));
        return 1;
    }
    QString error;
    if (!TextLibrary::createLibrary(path, &error)) {
        printError(QStringLiteral("%1: cannot write: %2\n").arg(path, error));
        return 1;
    }
    return 0;
}

bool loadOrComplain(TextLibrary &library, const QString &path)
{
    library.setCurrentPath(path);
    QString error;
    if (!library.load(&error)) {
        printError(QStringLiteral("%1: cannot read text library: %2\n").arg(path, error));
        return false;
    }
    return true;
}

int lrtDump(const QString &path)
{
    TextLibrary library;
    if (!loadOrComplain(library, path))
        return 1;
    // std::as_const selects the const content() overload, so the dump reads the library without
    // going through a mutable accessor.
    const LibraryContent &c = std::as_const(library).content();
    JsonStream out;
    out.beginObject();
    out.add(QStringLiteral("nodeCount"), c.nodeCount());
    // Both arrays are written by the same loop, from a list of key and pointer pairs, in this
    // order.
    for (const auto &[key, values] : {std::pair{QStringLiteral("savedTextLength"), &c.savedTextLength},
                                      std::pair{QStringLiteral("spareLong"), &c.spareLong}}) {
        out.beginArray(key);
        for (const qint32 value : *values)
            out.addItem(QString::number(value));
        out.end();
    }
    out.beginArray(QStringLiteral("nodes"));
    for (qsizetype p = 0; p < c.nodeCount(); ++p) {
        const NodeRecord &n = c.nodes[p];
        out.addItem(JsonObject()
                        .add(QStringLiteral("index"), p + 1)
                        .add(QStringLiteral("expanded"), n.expanded)
                        .add(QStringLiteral("relativeIndex"), n.relativeIndex)
                        .add(QStringLiteral("relation"), n.relation)
                        .addString(QStringLiteral("caption"), n.captionText())
                        .addString(QStringLiteral("richText"), n.richTextString())
                        .render());
    }
    // The first end closes nodes and the second closes the top object; the stream's destructor
    // flushes whatever remains.
    out.end();
    out.end();
    out.write(QStringLiteral("\n"));
    return 0;
}

int lrtCopy(const QString &in, const QString &out)
{
    TextLibrary library;
    if (!loadOrComplain(library, in))
        return 1;
    // Pointing the loaded library at the output path and saving it writes the copy.
    library.setCurrentPath(out);
    QString error;
    if (!library.save(&error)) {
        printError(QStringLiteral("%1: cannot write: %2\n").arg(out, error));
        return 1;
    }
    return 0;
}

} // namespace

int runLrt(const QStringList &arguments)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("new") && arguments.size() == 2)
        return lrtNew(arguments[1]);
    if (verb == QLatin1String("dump") && arguments.size() == 2)
        return lrtDump(arguments[1]);
    if (verb == QLatin1String("copy") && arguments.size() == 3)
        return lrtCopy(arguments[1], arguments[2]);
    printError(QStringLiteral("usage: lirra-tool lrt new FILE | lrt dump FILE | lrt copy IN OUT\n"));
    return 2;
}

} // namespace lirra::tool
