// Writes the launcher's artwork and icons into the repository's resources:
//   QT_QPA_PLATFORM=offscreen merovane-artwork [repository root]
// The output depends only on this program and the repository's font file, so
// running it again reproduces the committed files byte for byte.
#include "background.h"
#include "emblem.h"
#include "icowriter.h"
#include "pngwriter.h"
#include "titlefont.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

QByteArray encodePng(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

bool writeFile(const QString &fileName, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return false;
    }
    std::printf("%8lld  %s\n", static_cast<long long>(data.size()), qPrintable(fileName));
    return true;
}

// The background is decoded at every start: Up-filtered rows undo in one
// subtraction a byte, where the Paeth rows Qt's writer chooses for most of
// them take a prediction each. libdeflate's highest level keeps the file as
// small as before.
const int kBackgroundPngLevel = 12;

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QDir root(QDir::cleanPath(args.size() > 1 ? args.at(1) : QStringLiteral(MEROVANE_SOURCE_DIR)));

    TitleFont titleFont;
    const QString fontFile
        = root.filePath(QStringLiteral("resources/data/Res/UI_KESTRALUNE/Philosopher-Bold.otf"));
    if (!titleFont.load(fontFile)) {
        std::fprintf(stderr, "cannot load the title font %s\n", qPrintable(fontFile));
        return 1;
    }

    bool ok = writeFile(root.filePath(QStringLiteral("resources/merovane/background-v1.png")),
        PngWriter::encode(Background::render(titleFont), kBackgroundPngLevel));

    const QByteArray icon256 = encodePng(Emblem::icon(256, titleFont));
    ok = writeFile(root.filePath(QStringLiteral("resources/theme/icon.png")), icon256) && ok;
    ok = writeFile(root.filePath(QStringLiteral("resources/data/Res/Icon.png")),
             encodePng(Emblem::icon(48, titleFont)))
        && ok;

    QVector<IcoWriter::Entry> entries;
    for (int size : { 16, 24, 32, 48, 64, 128 })
        entries.append({ Emblem::icon(size, titleFont), QByteArray() });
    entries.append({ Emblem::icon(256, titleFont), icon256 });
    ok = writeFile(
             root.filePath(QStringLiteral("resources/windows/merovane.ico")), IcoWriter::encode(entries))
        && ok;
    ok = writeFile(root.filePath(QStringLiteral("resources/windows/merovane.rc")),
             QByteArrayLiteral("IDI_ICON1 ICON \"merovane.ico\"\n"))
        && ok;
    return ok ? 0 : 1;
}
