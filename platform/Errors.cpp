#include "platform/Errors.h"

#include <utility>

EKalvorin::EKalvorin(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
