/*
 * Builds the two pop-up menus' image lists from pairs of tag and file name, loading each icon from
 * the resource folder used in load().
 */
#include "gui/widgets/image_list3.h"

namespace lirra::gui {

namespace {

struct Image {
    const char *tag;
    const char *file; // in :/lirra/menu/
};

QList<MenuImage> load(std::initializer_list<Image> images)
{
    QList<MenuImage> list;
    for (const Image &i : images)
        list.append({QString::fromUtf8(i.tag), QIcon(QStringLiteral(":/lirra/menu/%1.png").arg(QLatin1String(i.file)))});
    return list;
}

} // namespace

QList<MenuImage> repeaterImageList3()
{
    // Two-character tags are padded with ideographic spaces so that they match the item texts
    // exactly.
    return load({{"　复　制", "copy"}, {"　粘　贴", "paste"}, {"　生　词", "newword"}, {"　错　词", "wrongword"},
                 {"　注　释", "note"}, {"　课　文", "text"}, {"　粗　体", "bold"}, {"　斜　体", "italic"},
                 {"　下划线", "underline"}, {"　删除线", "strike"}, {"　颜　色", "colour"}, {"　字　号", "size"},
                 {"系统音量", "volume"}, {"选录音源", "microphone"}});
}

QList<MenuImage> learnerImageList3()
{
    return load({{"复制", "copy"}, {"粘贴", "paste"}, {"生词", "newword"}, {"错词", "wrongword"}, {"注释", "note"},
                 {"课文", "text"}, {"粗体", "bold"}, {"斜体", "italic"}, {"下划线", "underline"}, {"删除线", "strike"},
                 {"颜色", "colour"}, {"大小", "size"}, {"撤消", "undo"}, {"恢复", "redo"}});
}

} // namespace lirra::gui
