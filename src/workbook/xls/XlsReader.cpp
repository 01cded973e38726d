/*
 * Loads a legacy .xls workbook. readFile checks the path and reads the whole file into memory, and
 * readMemory takes bytes already in memory. Both pull the workbook stream out of the OLE2
 * container with Ole2Reader, hand it to BiffReader, and wrap the result in a shared read-only
 * WorkbookData. Each failure found here before parsing is thrown as an ErreurClasseur carrying the
 * path and a CodeErreur.
 */
#include "workbook/xls/XlsReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/xls/BiffReader.h"
#include "workbook/xls/Ole2Reader.h"

namespace velmora {

std::shared_ptr<const WorkbookData> XlsReader::readFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A failed status call is reported as a missing file too, not only a path that does not exist.
    if (ec || !std::filesystem::exists(status)) {
        throw ErreurClasseur(path, Cause(CodeErreur::FichierInexistant));
    }
    if (std::filesystem::is_directory(status)) {
        throw ErreurClasseur(path, Cause(CodeErreur::DossierPasClasseur));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno is read at once, before the calls that build the message can change it.
        const int code = errno;
        throw ErreurClasseur(
            path, Cause(CodeErreur::FichierNonOuvert, {std::strerror(code), std::to_string(code)}));
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        throw ErreurClasseur(
            path, Cause(CodeErreur::FichierNonLu, {ec.message(), std::to_string(ec.value())}));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that got shorter between file_size and read yields fewer bytes than the vector was
    // sized for, and is refused.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        throw ErreurClasseur(path, Cause(CodeErreur::FichierModifiePendantLecture));
    }
    // The file's bytes go before parsing when the workbook stream was
    // copied out of them.
    WorkbookStream stream = Ole2Reader::readWorkbookStream(bytes.data(), bytes.size(), path);
    // A view points into bytes, which must then stay alive through parse. Swapping with an empty
    // vector frees the capacity, which clear would keep.
    if (!stream.isView()) {
        std::vector<std::uint8_t>().swap(bytes);
    }
    return std::make_shared<const WorkbookData>(
        BiffReader::parse(stream.data(), stream.size(), stream.name, path));
}

std::shared_ptr<const WorkbookData> XlsReader::readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label) {
    // The stream can point into data, so the caller's buffer must outlive this call.
    WorkbookStream stream = Ole2Reader::readWorkbookStream(data, size, label);
    return std::make_shared<const WorkbookData>(
        BiffReader::parse(stream.data(), stream.size(), stream.name, label));
}

}  // namespace velmora
