/*
   Sales: the sample database of the embedded SAMPLE server.
   Customers place orders for products; order lines move stock; payments settle orders.
   The rows are generated deterministically, so every build gets the same data.
*/
USE master
GO
IF EXISTS (SELECT * FROM master..sysdatabases WHERE name = 'Sales')
    DROP DATABASE Sales
GO
CREATE DATABASE Sales
GO
USE Sales
GO

/* ---------------------------------------------------------------- tables */

CREATE TABLE Regions (
    RegionID     int          NOT NULL CONSTRAINT PK_Regions PRIMARY KEY,
    RegionName   varchar(50)  NOT NULL
)
GO

CREATE TABLE Employees (
    EmployeeID   int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Employees PRIMARY KEY,
    FirstName    varchar(20)  NOT NULL,
    LastName     varchar(30)  NOT NULL,
    Title        varchar(40)  NULL,
    HireDate     datetime     NOT NULL,
    ManagerID    int          NULL CONSTRAINT FK_Employees_Manager REFERENCES Employees (EmployeeID),
    RegionID     int          NOT NULL CONSTRAINT FK_Employees_Regions REFERENCES Regions (RegionID),
    Email        varchar(100) NULL
)
GO

CREATE TABLE Customers (
    CustomerID   int IDENTITY(1,1) NOT NULL,
    CompanyName  varchar(80)  NOT NULL,
    ContactName  varchar(60)  NULL,
    City         varchar(40)  NULL,
    Country      varchar(40)  NULL,
    Phone        varchar(24)  NULL,
    RegionID     int          NULL,
    CreditLimit  decimal(12,2) NOT NULL CONSTRAINT DF_Customers_CreditLimit DEFAULT (5000),
    CreatedAt    datetime     NOT NULL CONSTRAINT DF_Customers_CreatedAt DEFAULT (getdate()),
    IsActive     bit          NOT NULL CONSTRAINT DF_Customers_IsActive DEFAULT (1),
    CONSTRAINT PK_Customers PRIMARY KEY CLUSTERED (CustomerID),
    CONSTRAINT FK_Customers_Regions FOREIGN KEY (RegionID) REFERENCES Regions (RegionID)
)
GO

CREATE TABLE Suppliers (
    SupplierID   int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Suppliers PRIMARY KEY,
    CompanyName  varchar(80)  NOT NULL,
    Country      varchar(40)  NULL,
    Phone        varchar(24)  NULL
)
GO

CREATE TABLE Categories (
    CategoryID   int          NOT NULL CONSTRAINT PK_Categories PRIMARY KEY,
    CategoryName varchar(40)  NOT NULL CONSTRAINT UQ_Categories_Name UNIQUE,
    Description  text         NULL
)
GO

CREATE TABLE Products (
    ProductID    int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Products PRIMARY KEY,
    ProductName  varchar(60)  NOT NULL,
    CategoryID   int          NOT NULL CONSTRAINT FK_Products_Categories REFERENCES Categories (CategoryID),
    SupplierID   int          NOT NULL CONSTRAINT FK_Products_Suppliers REFERENCES Suppliers (SupplierID),
    UnitPrice    decimal(10,2) NOT NULL CONSTRAINT CK_Products_UnitPrice CHECK (UnitPrice >= 0),
    UnitsInStock int          NOT NULL CONSTRAINT DF_Products_UnitsInStock DEFAULT (0),
    ReorderLevel int          NOT NULL CONSTRAINT DF_Products_ReorderLevel DEFAULT (10),
    Discontinued bit          NOT NULL CONSTRAINT DF_Products_Discontinued DEFAULT (0)
)
GO

CREATE TABLE Shippers (
    ShipperID    int          NOT NULL CONSTRAINT PK_Shippers PRIMARY KEY,
    CompanyName  varchar(40)  NOT NULL,
    Phone        varchar(24)  NULL
)
GO

CREATE TABLE Orders (
    OrderID      int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Orders PRIMARY KEY,
    CustomerID   int          NOT NULL CONSTRAINT FK_Orders_Customers REFERENCES Customers (CustomerID),
    EmployeeID   int          NOT NULL CONSTRAINT FK_Orders_Employees REFERENCES Employees (EmployeeID),
    OrderDate    datetime     NOT NULL CONSTRAINT DF_Orders_OrderDate DEFAULT (getdate()),
    RequiredDate datetime     NULL,
    ShippedDate  datetime     NULL,
    ShipperID    int          NULL CONSTRAINT FK_Orders_Shippers REFERENCES Shippers (ShipperID),
    Freight      decimal(10,2) NOT NULL CONSTRAINT DF_Orders_Freight DEFAULT (0),
    ShipCity     varchar(40)  NULL,
    Status       char(1)      NOT NULL CONSTRAINT DF_Orders_Status DEFAULT ('N')
                              CONSTRAINT CK_Orders_Status CHECK (Status IN ('N', 'S', 'C'))
)
GO

CREATE TABLE [Order Details] (
    OrderID      int          NOT NULL CONSTRAINT FK_OrderDetails_Orders REFERENCES Orders (OrderID) ON DELETE CASCADE,
    ProductID    int          NOT NULL CONSTRAINT FK_OrderDetails_Products REFERENCES Products (ProductID),
    UnitPrice    decimal(10,2) NOT NULL,
    Quantity     smallint     NOT NULL CONSTRAINT CK_OrderDetails_Quantity CHECK (Quantity > 0),
    Discount     decimal(4,2) NOT NULL CONSTRAINT DF_OrderDetails_Discount DEFAULT (0),
    CONSTRAINT PK_Order_Details PRIMARY KEY (OrderID, ProductID)
)
GO

CREATE TABLE Payments (
    PaymentID    int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Payments PRIMARY KEY,
    OrderID      int          NOT NULL CONSTRAINT FK_Payments_Orders REFERENCES Orders (OrderID),
    PaidOn       datetime     NOT NULL,
    Amount       decimal(12,2) NOT NULL CONSTRAINT CK_Payments_Amount CHECK (Amount > 0),
    Method       varchar(20)  NOT NULL CONSTRAINT DF_Payments_Method DEFAULT ('Card')
)
GO

CREATE TABLE PriceHistory (
    HistoryID    int IDENTITY(1,1) NOT NULL CONSTRAINT PK_PriceHistory PRIMARY KEY,
    ProductID    int          NOT NULL CONSTRAINT FK_PriceHistory_Products REFERENCES Products (ProductID),
    OldPrice     decimal(10,2) NOT NULL,
    NewPrice     decimal(10,2) NOT NULL,
    ChangedOn    datetime     NOT NULL CONSTRAINT DF_PriceHistory_ChangedOn DEFAULT (getdate()),
    ChangedBy    nvarchar(128) NOT NULL CONSTRAINT DF_PriceHistory_ChangedBy DEFAULT (suser_sname())
)
GO

CREATE TABLE StockMovements (
    MovementID   int IDENTITY(1,1) NOT NULL CONSTRAINT PK_StockMovements PRIMARY KEY,
    ProductID    int          NOT NULL CONSTRAINT FK_StockMovements_Products REFERENCES Products (ProductID),
    MovedOn      datetime     NOT NULL CONSTRAINT DF_StockMovements_MovedOn DEFAULT (getdate()),
    Quantity     int          NOT NULL,
    Reason       varchar(30)  NOT NULL,
    OrderID      int          NULL
)
GO

/* ---------------------------------------------------------------- indexes */

CREATE INDEX IX_Customers_CompanyName ON Customers (CompanyName)
CREATE INDEX IX_Customers_City ON Customers (Country, City)
CREATE UNIQUE INDEX IX_Employees_Email ON Employees (Email)
CREATE INDEX IX_Products_Category ON Products (CategoryID)
CREATE INDEX IX_Products_Name ON Products (ProductName)
CREATE INDEX IX_Orders_Customer ON Orders (CustomerID)
CREATE INDEX IX_Orders_OrderDate ON Orders (OrderDate DESC)
CREATE INDEX IX_OrderDetails_Product ON [Order Details] (ProductID)
CREATE INDEX IX_Payments_Order ON Payments (OrderID)
CREATE INDEX IX_StockMovements_Product ON StockMovements (ProductID, MovedOn)
GO

/* ---------------------------------------------------------------- functions */

CREATE FUNCTION dbo.fnNetPrice (@Price decimal(10,2), @Discount decimal(4,2))
RETURNS decimal(10,2)
AS
BEGIN
    RETURN ROUND(@Price * (1 - @Discount), 2)
END
GO

CREATE FUNCTION dbo.fnOrderTotal (@OrderID int)
RETURNS decimal(12,2)
AS
BEGIN
    DECLARE @Total decimal(12,2)
    SELECT @Total = ISNULL(SUM(dbo.fnNetPrice(UnitPrice, Discount) * Quantity), 0)
      FROM [Order Details]
     WHERE OrderID = @OrderID
    SELECT @Total = @Total + Freight FROM Orders WHERE OrderID = @OrderID
    RETURN @Total
END
GO

CREATE FUNCTION dbo.fnCustomerName (@CustomerID int)
RETURNS varchar(80)
AS
BEGIN
    DECLARE @Name varchar(80)
    SELECT @Name = CompanyName FROM Customers WHERE CustomerID = @CustomerID
    RETURN ISNULL(@Name, '(unknown customer)')
END
GO

CREATE FUNCTION dbo.fnCustomerOrders (@CustomerID int)
RETURNS TABLE
AS
RETURN (
    SELECT o.OrderID, o.OrderDate, o.ShippedDate, o.Status, o.Freight
      FROM Orders o
     WHERE o.CustomerID = @CustomerID
)
GO

/* ---------------------------------------------------------------- views */

CREATE VIEW vwOrderTotals
AS
SELECT o.OrderID, o.CustomerID, o.EmployeeID, o.OrderDate, o.ShippedDate, o.Status,
       COUNT(d.ProductID) AS Lines,
       ISNULL(SUM(d.UnitPrice * d.Quantity * (1 - d.Discount)), 0) AS Goods,
       o.Freight,
       ISNULL(SUM(d.UnitPrice * d.Quantity * (1 - d.Discount)), 0) + o.Freight AS Total
  FROM Orders o
  LEFT JOIN [Order Details] d ON d.OrderID = o.OrderID
 GROUP BY o.OrderID, o.CustomerID, o.EmployeeID, o.OrderDate, o.ShippedDate, o.Status, o.Freight
GO

CREATE VIEW vwCustomerSales
AS
SELECT c.CustomerID, c.CompanyName, c.City, c.Country,
       COUNT(t.OrderID) AS Orders,
       ISNULL(SUM(t.Total), 0) AS TotalSales
  FROM Customers c
  LEFT JOIN vwOrderTotals t ON t.CustomerID = c.CustomerID AND t.Status <> 'C'
 GROUP BY c.CustomerID, c.CompanyName, c.City, c.Country
GO

CREATE VIEW vwProductStock
AS
SELECT p.ProductID, p.ProductName, c.CategoryName, s.CompanyName AS Supplier,
       p.UnitPrice, p.UnitsInStock, p.ReorderLevel,
       CASE WHEN p.Discontinued = 1 THEN 'Discontinued'
            WHEN p.UnitsInStock <= p.ReorderLevel THEN 'Reorder'
            ELSE 'In stock' END AS StockStatus
  FROM Products p
  JOIN Categories c ON c.CategoryID = p.CategoryID
  JOIN Suppliers s ON s.SupplierID = p.SupplierID
GO

CREATE VIEW vwEmployeeSales
AS
SELECT e.EmployeeID, e.FirstName + ' ' + e.LastName AS EmployeeName, r.RegionName,
       COUNT(t.OrderID) AS Orders, ISNULL(SUM(t.Total), 0) AS TotalSales
  FROM Employees e
  JOIN Regions r ON r.RegionID = e.RegionID
  LEFT JOIN vwOrderTotals t ON t.EmployeeID = e.EmployeeID AND t.Status <> 'C'
 GROUP BY e.EmployeeID, e.FirstName, e.LastName, r.RegionName
GO

CREATE VIEW vwOpenOrders
AS
SELECT o.OrderID, c.CompanyName, o.OrderDate, o.RequiredDate,
       DATEDIFF(day, o.OrderDate, o.RequiredDate) AS DaysAllowed
  FROM Orders o
  JOIN Customers c ON c.CustomerID = o.CustomerID
 WHERE o.ShippedDate IS NULL AND o.Status = 'N'
GO

/* ---------------------------------------------------------------- triggers */

CREATE TRIGGER trOrderDetails_Insert ON [Order Details]
FOR INSERT
AS
-- Selling takes the goods out of stock and records the movement.
IF @@ROWCOUNT = 0
    RETURN
UPDATE p
   SET UnitsInStock = p.UnitsInStock - i.Quantity
  FROM Products p
  JOIN (SELECT ProductID, SUM(Quantity) AS Quantity FROM inserted GROUP BY ProductID) i
    ON i.ProductID = p.ProductID
INSERT INTO StockMovements (ProductID, MovedOn, Quantity, Reason, OrderID)
SELECT i.ProductID, o.OrderDate, -i.Quantity, 'Sale', i.OrderID
  FROM inserted i
  JOIN Orders o ON o.OrderID = i.OrderID
GO

CREATE TRIGGER trOrderDetails_Delete ON [Order Details]
FOR DELETE
AS
-- Removed lines put their goods back.
UPDATE p
   SET UnitsInStock = p.UnitsInStock + d.Quantity
  FROM Products p
  JOIN (SELECT ProductID, SUM(Quantity) AS Quantity FROM deleted GROUP BY ProductID) d
    ON d.ProductID = p.ProductID
INSERT INTO StockMovements (ProductID, Quantity, Reason, OrderID)
SELECT ProductID, Quantity, 'Return', OrderID FROM deleted
GO

CREATE TRIGGER trProducts_Price ON Products
FOR UPDATE
AS
IF UPDATE(UnitPrice)
BEGIN
    INSERT INTO PriceHistory (ProductID, OldPrice, NewPrice)
    SELECT i.ProductID, d.UnitPrice, i.UnitPrice
      FROM inserted i
      JOIN deleted d ON d.ProductID = i.ProductID
     WHERE i.UnitPrice <> d.UnitPrice
END
GO

CREATE TRIGGER trOrders_Shipped ON Orders
FOR UPDATE
AS
IF UPDATE(ShippedDate)
    UPDATE o
       SET Status = 'S'
      FROM Orders o
      JOIN inserted i ON i.OrderID = o.OrderID
     WHERE i.ShippedDate IS NOT NULL AND o.Status = 'N'
GO

/* ---------------------------------------------------------------- procedures */

CREATE PROCEDURE spGetCustomer
    @CustomerID int
AS
SET NOCOUNT ON
SELECT c.CustomerID, c.CompanyName, c.ContactName, c.City, c.Country, c.Phone, r.RegionName,
       c.CreditLimit, c.IsActive
  FROM Customers c
  LEFT JOIN Regions r ON r.RegionID = c.RegionID
 WHERE c.CustomerID = @CustomerID
GO

CREATE PROCEDURE spFindCustomers
    @Name varchar(40) = NULL,
    @City varchar(40) = NULL
AS
SET NOCOUNT ON
SELECT CustomerID, CompanyName, ContactName, City, Country
  FROM Customers
 WHERE (@Name IS NULL OR CompanyName LIKE '%' + @Name + '%')
   AND (@City IS NULL OR City = @City)
 ORDER BY CompanyName
GO

CREATE PROCEDURE spCustomerOrders
    @CustomerID int,
    @FromDate   datetime = NULL,
    @ToDate     datetime = NULL
AS
SET NOCOUNT ON
SELECT t.OrderID, t.OrderDate, t.ShippedDate, t.Status, t.Lines, t.Total
  FROM vwOrderTotals t
 WHERE t.CustomerID = @CustomerID
   AND t.OrderDate >= ISNULL(@FromDate, '19000101')
   AND t.OrderDate <  ISNULL(@ToDate, '99991231')
 ORDER BY t.OrderDate
GO

CREATE PROCEDURE spOrderDetails
    @OrderID int
AS
SET NOCOUNT ON
IF NOT EXISTS (SELECT * FROM Orders WHERE OrderID = @OrderID)
BEGIN
    RAISERROR ('Order %d does not exist.', 16, 1, @OrderID)
    RETURN 1
END
SELECT d.ProductID, p.ProductName, d.Quantity, d.UnitPrice, d.Discount,
       dbo.fnNetPrice(d.UnitPrice, d.Discount) * d.Quantity AS LineTotal
  FROM [Order Details] d
  JOIN Products p ON p.ProductID = d.ProductID
 WHERE d.OrderID = @OrderID
 ORDER BY p.ProductName
SELECT dbo.fnOrderTotal(@OrderID) AS OrderTotal
RETURN 0
GO

CREATE PROCEDURE spAddOrder
    @CustomerID int,
    @EmployeeID int,
    @ShipperID  int = NULL,
    @OrderID    int OUTPUT
AS
SET NOCOUNT ON
INSERT INTO Orders (CustomerID, EmployeeID, OrderDate, RequiredDate, ShipperID)
VALUES (@CustomerID, @EmployeeID, GETDATE(), DATEADD(day, 14, GETDATE()), @ShipperID)
SET @OrderID = SCOPE_IDENTITY()
RETURN 0
GO

CREATE PROCEDURE spAddOrderLine
    @OrderID   int,
    @ProductID int,
    @Quantity  smallint,
    @Discount  decimal(4,2) = 0
AS
SET NOCOUNT ON
DECLARE @Stock int, @Price decimal(10,2)
SELECT @Stock = UnitsInStock, @Price = UnitPrice
  FROM Products
 WHERE ProductID = @ProductID AND Discontinued = 0
IF @Price IS NULL
BEGIN
    RAISERROR ('Product %d cannot be sold.', 16, 1, @ProductID)
    RETURN 1
END
IF @Stock < @Quantity
BEGIN
    RAISERROR ('Not enough stock for product %d: %d left.', 16, 1, @ProductID, @Stock)
    RETURN 2
END
INSERT INTO [Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
VALUES (@OrderID, @ProductID, @Price, @Quantity, @Discount)
RETURN 0
GO

CREATE PROCEDURE spPlaceOrder
    @CustomerID int,
    @EmployeeID int,
    @ProductID  int,
    @Quantity   smallint,
    @OrderID    int OUTPUT
AS
SET NOCOUNT ON
DECLARE @rc int
BEGIN TRANSACTION
EXEC spAddOrder @CustomerID, @EmployeeID, NULL, @OrderID OUTPUT
EXEC @rc = spAddOrderLine @OrderID, @ProductID, @Quantity
IF @rc <> 0
BEGIN
    ROLLBACK TRANSACTION
    SET @OrderID = NULL
    RETURN @rc
END
COMMIT TRANSACTION
RETURN 0
GO

CREATE PROCEDURE spShipOrder
    @OrderID     int,
    @ShipperID   int,
    @ShippedDate datetime = NULL
AS
SET NOCOUNT ON
UPDATE Orders
   SET ShipperID = @ShipperID,
       ShippedDate = ISNULL(@ShippedDate, GETDATE())
 WHERE OrderID = @OrderID AND Status = 'N'
IF @@ROWCOUNT = 0
    RAISERROR ('Order %d is not open.', 16, 1, @OrderID)
GO

CREATE PROCEDURE spCancelOrder
    @OrderID int
AS
SET NOCOUNT ON
BEGIN TRANSACTION
DELETE FROM [Order Details] WHERE OrderID = @OrderID
UPDATE Orders SET Status = 'C' WHERE OrderID = @OrderID
COMMIT TRANSACTION
GO

CREATE PROCEDURE spRecordPayment
    @OrderID int,
    @Amount  decimal(12,2),
    @Method  varchar(20) = 'Card'
AS
SET NOCOUNT ON
INSERT INTO Payments (OrderID, PaidOn, Amount, Method)
VALUES (@OrderID, GETDATE(), @Amount, @Method)
SELECT SCOPE_IDENTITY() AS PaymentID
GO

CREATE PROCEDURE spCustomerBalance
    @CustomerID int,
    @Balance    decimal(12,2) OUTPUT
AS
SET NOCOUNT ON
DECLARE @Billed decimal(12,2), @Paid decimal(12,2)
SELECT @Billed = ISNULL(SUM(Total), 0) FROM vwOrderTotals WHERE CustomerID = @CustomerID AND Status <> 'C'
SELECT @Paid = ISNULL(SUM(p.Amount), 0)
  FROM Payments p
  JOIN Orders o ON o.OrderID = p.OrderID
 WHERE o.CustomerID = @CustomerID
SET @Balance = @Billed - @Paid
GO

CREATE PROCEDURE spTopProducts
    @Top int = 10
AS
SET NOCOUNT ON
SET ROWCOUNT @Top
SELECT p.ProductID, p.ProductName, SUM(d.Quantity) AS Sold,
       SUM(d.UnitPrice * d.Quantity * (1 - d.Discount)) AS Revenue
  FROM [Order Details] d
  JOIN Products p ON p.ProductID = d.ProductID
 GROUP BY p.ProductID, p.ProductName
 ORDER BY Revenue DESC
SET ROWCOUNT 0
GO

CREATE PROCEDURE spSalesByYear
    @Year int
AS
SET NOCOUNT ON
SELECT DATEPART(month, OrderDate) AS [Month], DATENAME(month, OrderDate) AS MonthName,
       COUNT(*) AS Orders, SUM(Total) AS Sales
  FROM vwOrderTotals
 WHERE YEAR(OrderDate) = @Year AND Status <> 'C'
 GROUP BY DATEPART(month, OrderDate), DATENAME(month, OrderDate)
 ORDER BY 1
GO

CREATE PROCEDURE spSalesByCategory
    @CategoryID int = NULL
AS
SET NOCOUNT ON
SELECT c.CategoryID, c.CategoryName, COUNT(DISTINCT d.OrderID) AS Orders,
       SUM(d.Quantity) AS Units,
       SUM(d.UnitPrice * d.Quantity * (1 - d.Discount)) AS Revenue
  FROM Categories c
  JOIN Products p ON p.CategoryID = c.CategoryID
  JOIN [Order Details] d ON d.ProductID = p.ProductID
 WHERE @CategoryID IS NULL OR c.CategoryID = @CategoryID
 GROUP BY c.CategoryID, c.CategoryName
 ORDER BY Revenue DESC
GO

CREATE PROCEDURE spUpdatePrice
    @ProductID int,
    @NewPrice  decimal(10,2)
AS
SET NOCOUNT ON
IF @NewPrice < 0
BEGIN
    RAISERROR ('A price cannot be negative.', 16, 1)
    RETURN 1
END
UPDATE Products SET UnitPrice = @NewPrice WHERE ProductID = @ProductID
RETURN 0
GO

CREATE PROCEDURE spLowStock
    @Threshold int = 10
AS
SET NOCOUNT ON
SELECT ProductID, ProductName, CategoryName, UnitsInStock, ReorderLevel
  FROM vwProductStock
 WHERE UnitsInStock <= @Threshold AND StockStatus <> 'Discontinued'
 ORDER BY UnitsInStock
GO

CREATE PROCEDURE spRestock
    @ProductID int,
    @Quantity  int
AS
SET NOCOUNT ON
IF @Quantity <= 0
BEGIN
    RAISERROR ('Restock quantity must be positive.', 16, 1)
    RETURN 1
END
UPDATE Products SET UnitsInStock = UnitsInStock + @Quantity WHERE ProductID = @ProductID
INSERT INTO StockMovements (ProductID, Quantity, Reason) VALUES (@ProductID, @Quantity, 'Restock')
RETURN 0
GO

CREATE PROCEDURE spEmployeeSales
    @EmployeeID int = NULL,
    @Year       int = NULL
AS
SET NOCOUNT ON
SELECT e.EmployeeID, e.FirstName + ' ' + e.LastName AS EmployeeName,
       COUNT(t.OrderID) AS Orders, ISNULL(SUM(t.Total), 0) AS Sales
  FROM Employees e
  LEFT JOIN vwOrderTotals t
    ON t.EmployeeID = e.EmployeeID AND t.Status <> 'C'
   AND (@Year IS NULL OR YEAR(t.OrderDate) = @Year)
 WHERE @EmployeeID IS NULL OR e.EmployeeID = @EmployeeID
 GROUP BY e.EmployeeID, e.FirstName, e.LastName
 ORDER BY Sales DESC
GO

/* ---------------------------------------------------------------- permissions */

GRANT EXECUTE ON spGetCustomer TO public
GRANT EXECUTE ON spFindCustomers TO public
GRANT EXECUTE ON spCustomerOrders TO public
GRANT SELECT ON vwCustomerSales TO public
GRANT SELECT ON vwProductStock TO public
GO

/* ---------------------------------------------------------------- data */

SET NOCOUNT ON
GO

INSERT INTO Regions (RegionID, RegionName)
SELECT 1, 'North' UNION ALL
SELECT 2, 'South' UNION ALL
SELECT 3, 'East' UNION ALL
SELECT 4, 'West' UNION ALL
SELECT 5, 'Central'

INSERT INTO Employees (FirstName, LastName, Title, HireDate, ManagerID, RegionID, Email)
VALUES ('Helen', 'Marsh', 'Sales Director', '19980401', NULL, 5, 'helen.marsh@sales.example')
INSERT INTO Employees (FirstName, LastName, Title, HireDate, ManagerID, RegionID, Email)
SELECT 'Peter', 'Holt', 'Regional Manager', '19990115', 1, 1, 'peter.holt@sales.example' UNION ALL
SELECT 'Maria', 'Lund', 'Regional Manager', '19990301', 1, 2, 'maria.lund@sales.example' UNION ALL
SELECT 'Oskar', 'Wren', 'Sales Representative', '20000612', 2, 1, 'oskar.wren@sales.example' UNION ALL
SELECT 'Irene', 'Dale', 'Sales Representative', '20001002', 2, 1, 'irene.dale@sales.example' UNION ALL
SELECT 'Tomas', 'Berg', 'Sales Representative', '20010220', 3, 2, 'tomas.berg@sales.example' UNION ALL
SELECT 'Nadia', 'Frost', 'Sales Representative', '20010904', 3, 3, 'nadia.frost@sales.example' UNION ALL
SELECT 'Victor', 'Crane', 'Sales Representative', '20020311', 3, 3, 'victor.crane@sales.example' UNION ALL
SELECT 'Lena', 'Moor', 'Sales Representative', '20020708', 2, 4, 'lena.moor@sales.example' UNION ALL
SELECT 'Arthur', 'Pike', 'Sales Representative', '20030113', 2, 4, 'arthur.pike@sales.example' UNION ALL
SELECT 'Ruth', 'Vance', 'Inside Sales Coordinator', '20030505', 1, 5, 'ruth.vance@sales.example' UNION ALL
SELECT 'Simon', 'Greer', 'Sales Representative', '20040216', 3, 5, 'simon.greer@sales.example'

INSERT INTO Categories (CategoryID, CategoryName, Description)
SELECT 1, 'Beverages', 'Soft drinks, coffees, teas, beers and ales' UNION ALL
SELECT 2, 'Condiments', 'Sweet and savory sauces, relishes, spreads and seasonings' UNION ALL
SELECT 3, 'Confections', 'Desserts, candies and sweet breads' UNION ALL
SELECT 4, 'Dairy Products', 'Cheeses' UNION ALL
SELECT 5, 'Grains', 'Breads, crackers, pasta and cereal' UNION ALL
SELECT 6, 'Meat', 'Prepared meats' UNION ALL
SELECT 7, 'Produce', 'Dried fruit and bean curd' UNION ALL
SELECT 8, 'Seafood', 'Seaweed and fish'

INSERT INTO Suppliers (CompanyName, Country, Phone)
SELECT 'Nordic Provisions', 'Sweden', '08-123 45 67' UNION ALL
SELECT 'Alpine Dairies', 'Switzerland', '031-987 65 43' UNION ALL
SELECT 'Harbour Fisheries', 'Norway', '22 33 44 55' UNION ALL
SELECT 'Sunfield Farms', 'USA', '(503) 555-0101' UNION ALL
SELECT 'Maple Hill Foods', 'Canada', '(514) 555-0199' UNION ALL
SELECT 'Casa Verde', 'Spain', '91 555 22 82' UNION ALL
SELECT 'Riverside Mills', 'UK', '(0161) 555-4448' UNION ALL
SELECT 'Tokai Trading', 'Japan', '03-5555-1111' UNION ALL
SELECT 'Outback Larder', 'Australia', '(02) 555-5914' UNION ALL
SELECT 'Lakeside Brewery', 'Germany', '089-555 12 12'

INSERT INTO Shippers (ShipperID, CompanyName, Phone)
SELECT 1, 'Speedy Express', '(503) 555-9831' UNION ALL
SELECT 2, 'United Package', '(503) 555-3199' UNION ALL
SELECT 3, 'Federal Shipping', '(503) 555-9931'
GO

-- Helper tables for the generated rows.
CREATE TABLE #Digits (d int NOT NULL)
INSERT INTO #Digits (d)
SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL
SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9

CREATE TABLE #Numbers (n int NOT NULL PRIMARY KEY)
INSERT INTO #Numbers (n)
SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 1
  FROM #Digits a CROSS JOIN #Digits b CROSS JOIN #Digits c CROSS JOIN #Digits e

CREATE TABLE #Words (i int NOT NULL, First varchar(20) NOT NULL, Last varchar(20) NOT NULL, Trade varchar(20) NOT NULL)
INSERT INTO #Words (i, First, Last, Trade)
SELECT 0, 'Anna', 'Berger', 'Golden' UNION ALL
SELECT 1, 'Bruno', 'Carlsen', 'Silver' UNION ALL
SELECT 2, 'Clara', 'Dunn', 'Northern' UNION ALL
SELECT 3, 'David', 'Eklund', 'Royal' UNION ALL
SELECT 4, 'Eva', 'Fischer', 'Green' UNION ALL
SELECT 5, 'Felix', 'Garcia', 'Blue' UNION ALL
SELECT 6, 'Greta', 'Hansen', 'Harbor' UNION ALL
SELECT 7, 'Hugo', 'Ito', 'Valley' UNION ALL
SELECT 8, 'Ines', 'Jensen', 'Summit' UNION ALL
SELECT 9, 'Jonas', 'Keller', 'Prairie' UNION ALL
SELECT 10, 'Karin', 'Larsen', 'Coastal' UNION ALL
SELECT 11, 'Lukas', 'Meyer', 'Highland' UNION ALL
SELECT 12, 'Mila', 'Novak', 'Pioneer' UNION ALL
SELECT 13, 'Nils', 'Olsen', 'Crown' UNION ALL
SELECT 14, 'Olga', 'Petrov', 'Cedar' UNION ALL
SELECT 15, 'Paul', 'Quinn', 'Falcon' UNION ALL
SELECT 16, 'Rosa', 'Romero', 'Union' UNION ALL
SELECT 17, 'Sven', 'Schmidt', 'Liberty' UNION ALL
SELECT 18, 'Tara', 'Tanaka', 'Meridian' UNION ALL
SELECT 19, 'Ugo', 'Urban', 'Atlas'

CREATE TABLE #Cities (i int NOT NULL, City varchar(40) NOT NULL, Country varchar(40) NOT NULL, RegionID int NOT NULL)
INSERT INTO #Cities (i, City, Country, RegionID)
SELECT 0, 'Oslo', 'Norway', 1 UNION ALL
SELECT 1, 'Stockholm', 'Sweden', 1 UNION ALL
SELECT 2, 'Helsinki', 'Finland', 1 UNION ALL
SELECT 3, 'Copenhagen', 'Denmark', 1 UNION ALL
SELECT 4, 'Madrid', 'Spain', 2 UNION ALL
SELECT 5, 'Lisbon', 'Portugal', 2 UNION ALL
SELECT 6, 'Rome', 'Italy', 2 UNION ALL
SELECT 7, 'Athens', 'Greece', 2 UNION ALL
SELECT 8, 'Warsaw', 'Poland', 3 UNION ALL
SELECT 9, 'Prague', 'Czech Republic', 3 UNION ALL
SELECT 10, 'Vienna', 'Austria', 3 UNION ALL
SELECT 11, 'Budapest', 'Hungary', 3 UNION ALL
SELECT 12, 'Dublin', 'Ireland', 4 UNION ALL
SELECT 13, 'London', 'UK', 4 UNION ALL
SELECT 14, 'Lyon', 'France', 4 UNION ALL
SELECT 15, 'Porto', 'Portugal', 4 UNION ALL
SELECT 16, 'Berlin', 'Germany', 5 UNION ALL
SELECT 17, 'Munich', 'Germany', 5 UNION ALL
SELECT 18, 'Zurich', 'Switzerland', 5 UNION ALL
SELECT 19, 'Brussels', 'Belgium', 5

CREATE TABLE #Goods (i int NOT NULL, Noun varchar(30) NOT NULL, BasePrice decimal(10,2) NOT NULL)
INSERT INTO #Goods (i, Noun, BasePrice)
SELECT 1, 'Tea', 9.50 UNION ALL
SELECT 2, 'Mustard', 6.20 UNION ALL
SELECT 3, 'Chocolate', 4.75 UNION ALL
SELECT 4, 'Cheese', 12.40 UNION ALL
SELECT 5, 'Crackers', 3.10 UNION ALL
SELECT 6, 'Sausage', 8.90 UNION ALL
SELECT 7, 'Dried Apples', 5.60 UNION ALL
SELECT 8, 'Smoked Salmon', 18.25
GO

-- 250 customers.
INSERT INTO Customers (CompanyName, ContactName, City, Country, Phone, RegionID, CreditLimit, CreatedAt, IsActive)
SELECT w1.Trade + ' ' + w2.Last + CASE n.n % 5 WHEN 0 THEN ' Ltd' WHEN 1 THEN ' Trading' WHEN 2 THEN ' & Sons'
                                               WHEN 3 THEN ' Markets' ELSE ' Foods' END,
       w3.First + ' ' + w4.Last,
       ci.City, ci.Country,
       '(' + RIGHT('000' + CAST((n.n * 37) % 1000 AS varchar(3)), 3) + ') 555-' +
             RIGHT('0000' + CAST((n.n * 7919) % 10000 AS varchar(4)), 4),
       ci.RegionID,
       1000 * ((n.n % 10) + 1),
       DATEADD(day, n.n * 3, '20030101'),
       CASE WHEN n.n % 23 = 0 THEN 0 ELSE 1 END
  FROM #Numbers n
  JOIN #Words w1 ON w1.i = n.n % 20
  JOIN #Words w2 ON w2.i = (n.n / 20) % 20
  JOIN #Words w3 ON w3.i = (n.n * 7) % 20
  JOIN #Words w4 ON w4.i = (n.n * 3 + 1) % 20
  JOIN #Cities ci ON ci.i = (n.n * 11) % 20
 WHERE n.n <= 250
 ORDER BY n.n

-- 80 products: ten of each category.
INSERT INTO Products (ProductName, CategoryID, SupplierID, UnitPrice, UnitsInStock, ReorderLevel, Discontinued)
SELECT w.Trade + ' ' + g.Noun,
       g.i,
       ((g.i * 3 + w.i) % 10) + 1,
       g.BasePrice + (w.i * 1.15),
       1000 + (g.i * 97 + w.i * 53) % 500,
       10 + (w.i % 4) * 5,
       CASE WHEN w.i = 9 AND g.i % 3 = 0 THEN 1 ELSE 0 END
  FROM #Goods g
  JOIN #Words w ON w.i < 10
 ORDER BY g.i, w.i

-- 1500 orders over two years.
INSERT INTO Orders (CustomerID, EmployeeID, OrderDate, RequiredDate, ShippedDate, ShipperID, Freight, ShipCity, Status)
SELECT (n.n * 7919) % 250 + 1,
       (n.n * 31) % 12 + 1,
       DATEADD(hour, 8 + n.n % 9, DATEADD(day, (n.n * 11) % 730, '20220101')),
       DATEADD(day, 14 + (n.n * 11) % 730, '20220101'),
       CASE WHEN n.n % 10 < 8 THEN DATEADD(day, 1 + n.n % 5 + (n.n * 11) % 730, '20220101') END,
       CASE WHEN n.n % 10 < 8 THEN n.n % 3 + 1 END,
       ((n.n * 13) % 5000) / 100.0,
       NULL,
       CASE WHEN n.n % 10 < 8 THEN 'S' ELSE 'N' END
  FROM #Numbers n
 WHERE n.n <= 1500
 ORDER BY n.n

UPDATE o
   SET ShipCity = c.City
  FROM Orders o
  JOIN Customers c ON c.CustomerID = o.CustomerID

-- One to four lines an order; the insert trigger takes the goods out of stock.
INSERT INTO [Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
SELECT o.OrderID, p.ProductID, p.UnitPrice,
       (o.OrderID + k.d * 3) % 20 + 1,
       CASE WHEN (o.OrderID + k.d) % 7 = 0 THEN 0.05 ELSE 0 END
  FROM Orders o
  JOIN #Digits k ON k.d <= o.OrderID % 4
  JOIN Products p ON p.ProductID = (o.OrderID * 17 + k.d * 29) % 80 + 1
 ORDER BY o.OrderID, k.d

-- Payments for shipped orders: most are paid in full, some in part.
INSERT INTO Payments (OrderID, PaidOn, Amount, Method)
SELECT t.OrderID,
       DATEADD(day, 3 + t.OrderID % 20, t.ShippedDate),
       CASE WHEN t.OrderID % 6 = 0 THEN ROUND(t.Total / 2, 2) ELSE t.Total END,
       CASE t.OrderID % 3 WHEN 0 THEN 'Card' WHEN 1 THEN 'Transfer' ELSE 'Cash' END
  FROM vwOrderTotals t
 WHERE t.ShippedDate IS NOT NULL AND t.Total > 0
 ORDER BY t.OrderID

DROP TABLE #Goods
DROP TABLE #Cities
DROP TABLE #Words
DROP TABLE #Numbers
DROP TABLE #Digits
GO

-- A few price changes and a cancelled order, through the procedures, leave history behind.
EXEC spUpdatePrice 3, 6.95
EXEC spUpdatePrice 17, 14.20
EXEC spUpdatePrice 42, 11.80
EXEC spRestock 5, 250
EXEC spCancelOrder 1499
GO
