#include "reports/racun/MemoLogo.h"

#include "core/CaseInsensitiveFiles.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace kasomir {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back
// to the decoder with the library's message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
}

// Warnings of a damaged but readable file are not worth a message.
void outputMessage(j_common_ptr) {}

// One scan line of the decoder's output into the image's row.
void copyRow(const JSAMPLE* in, QRgb* out, int width, int components, bool adobeCmyk)
{
    for (int x = 0; x < width; ++x, in += components) {
        if (components == 4) {
            // Adobe writes CMYK inverted: the values are already 255 - ink.
            const int k = adobeCmyk ? in[3] : 255 - in[3];
            const auto ink = [&](int v) { return (adobeCmyk ? v : 255 - v) * k / 255; };
            out[x] = qRgb(ink(in[0]), ink(in[1]), ink(in[2]));
        } else {
            out[x] = qRgb(in[0], in[1], in[2]);
        }
    }
}

} // namespace

QImage MemoLogo::dekodiraj(const QByteArray& jpeg, QString* greska)
{
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    // Everything the decoder fills is made before the jump point, so that a failure jumps
    // over no constructor and the buffers are released as usual.
    QImage image;
    QByteArray row;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&info);
        if (greska)
            *greska = QString::fromLocal8Bit(err.message);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    const int components = info.output_components;
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        if (greska)
            *greska = QStringLiteral("slika je prevelika");
        return {};
    }
    row.resize(qsizetype(width) * components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(row.data())};
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        copyRow(rows[0], reinterpret_cast<QRgb*>(image.scanLine(y)), width, components, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

MemoLogo MemoLogo::ucitaj(const QString& folder, const QString& name)
{
    MemoLogo logo;
    QFile file(caseInsensitivePath(folder, name));
    if (!file.exists())
        return logo;
    logo.stanje = Stanje::Neispravan;
    QString razlog;
    if (!file.open(QIODevice::ReadOnly)) {
        razlog = file.errorString();
    } else {
        logo.slika = dekodiraj(file.readAll(), &razlog);
        if (!logo.slika.isNull()) {
            logo.stanje = Stanje::Ucitan;
            return logo;
        }
    }
    logo.greska = QStringLiteral("Logo \"%1\" ne moze da se ucita (%2). Racun se stampa bez loga.")
                      .arg(file.fileName(), razlog);
    return logo;
}

} // namespace kasomir
