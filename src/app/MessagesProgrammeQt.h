#pragma once

#include <QString>

#include "app/MessagesProgramme.h"

namespace velmora {

// A message of the catalogue as the boxes show it.
inline QString TexteMessage(const MessageBilingue& message, bool anglais) {
    const std::string_view texte = message.dans(anglais);
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// English for the language word "anglais", French for any other.
inline QString TexteMessage(const MessageBilingue& message, const QString& langue) {
    return TexteMessage(message, langue == "anglais");
}

}  // namespace velmora
