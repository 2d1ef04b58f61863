// The Qt backend of the printer DC (inside platform/print only): a printer of the print service
// through QPrinter, or the PDF file printer through QPdfWriter over a checked file writer.
#pragma once

#include <memory>
#include <string>

#include "platform/print/PrinterDC.h"

// nullptr and the error when the printer is unknown or the PDF file printer has no file.
std::unique_ptr<CPrintSurface> MakeQtPrintSurface(const std::string& printerName, bool landscape,
                                                  const std::string& outputFile, LONG& error);
