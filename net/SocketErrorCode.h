#pragma once
// The number shown in the "Fehler" and "Client-error" lines of the client and the servers.
// The lines carry the socket error numbers the station's users know from its Windows
// builds (10061 refused, 11001 host not found, ...); an error without such a number shows
// the socket layer's own code.
#include <QAbstractSocket>

namespace aerotrace {

int socketErrorCode(QAbstractSocket::SocketError error);

}  // namespace aerotrace
