:: Customers by country
select Country, count(*) as Customers from dbo.Customers group by Country order by Country
:: Orders of a customer
VAR CustomerID=Customer id
select OrderID, OrderDate, ShippedDate, Freight from dbo.Orders where CustomerID = CustomerID order by OrderDate
:: Open orders
select * from dbo.vwOpenOrders
:: Sales by customer
select * from dbo.vwCustomerSales order by 1
:: Schema map of the order tables
MAP{Orders,Customers,[Order Details],Products
}
