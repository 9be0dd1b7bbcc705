#pragma once
// The serial port component's open failures, raised with the fixed English texts the operator
// sees ("Error opening serial port" and the others).

#include <QString>
#include <exception>
#include <string>
#include <utility>

class ECommsError : public std::exception {
public:
    explicit ECommsError(std::string message) : message(std::move(message)) {}
    const char *what() const noexcept override { return message.c_str(); }
    QString Text() const { return QString::fromStdString(message); }

private:
    std::string message;
};
