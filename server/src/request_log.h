#pragma once

#include <QString>

#include <httplib.h>

// One JSON line per request on standard error. A token never reaches it and a device
// identity only as a short prefix.
namespace RequestLog {

void begin();                               // start of a request's handling, on its thread
void noteDevice(const QString &deviceId);   // who the request came from, when known
void write(const httplib::Request &req, const httplib::Response &res, bool behindProxy);
void message(const QString &level, const QString &text); // a server event, same format

QString shortDevice(const QString &deviceId);

} // namespace RequestLog
