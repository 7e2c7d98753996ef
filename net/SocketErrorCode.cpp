/*
 * Maps Qt socket errors to the numbers users see, through one stateless switch. LineServer passes
 * both its listening errors and its clients' errors through it before writing them to the memo.
 */
#include "net/SocketErrorCode.h"

namespace aerotrace {

int socketErrorCode(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::RemoteHostClosedError:
            return 10054;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::SocketResourceError:
            return 10055;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::DatagramTooLargeError:
            return 10040;
        case QAbstractSocket::NetworkError:
            return 10051;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::UnsupportedSocketOperationError:
            return 10045;
        default:
            // The result is then Qt's own enum value, which may be negative: UnknownSocketError
            // gives -1.
            return int(error);
    }
}

}  // namespace aerotrace
